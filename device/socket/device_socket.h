// A plain connection to a device server, for the front ends that must not
// become programs of the device: cedev looks whether a server of this version
// runs and shuts it down; the viewer maps the screen and follows its changes.
#pragma once

#include "protocol/protocol.h"
#include "protocol/record_stream.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cedev {

class DeviceSocket {
public:
    struct Record {
        MessageHeader header{};
        std::vector<char> body;  // at least BodySize(header.id) bytes
    };

    DeviceSocket() = default;
    ~DeviceSocket();
    DeviceSocket(const DeviceSocket&) = delete;
    DeviceSocket& operator=(const DeviceSocket&) = delete;

    // False when nothing listens at the device.
    bool Connect(const std::filesystem::path& device);
    // The server's answer to hello; nothing when it did not answer. The
    // framebuffer's descriptor waits in TakeDescriptor.
    std::optional<HelloReply> Greet(const std::u16string& imageName = u"cedev");
    // Sends a request and answers its reply, passing over events; nothing
    // when the server answers with another record than the request's reply.
    template <class Reply, class Request>
    std::optional<Reply> Call(const Request& request)
    {
        static_assert(ReplyTo(Request::kId) == Reply::kId, "a request is answered by its own reply");
        if (!Send(request))
            return std::nullopt;
        Record record;
        if (!ReadReply(Reply::kId, record))
            return std::nullopt;
        return As<Reply>(record);
    }
    // Sends a request or note without waiting; its reply comes to Read.
    template <class Request>
    bool Send(const Request& request)
    {
        return Write(Request::kId, &request, sizeof(request));
    }
    // The next record of any kind; false once the connection ended.
    bool Read(Record& record);
    template <class Body>
    static Body As(const Record& record)
    {
        Body body;
        std::memcpy(&body, record.body.data(), sizeof(body));
        return body;
    }
    // A descriptor that came with the last record read, now the caller's; -1
    // when none is left. Descriptors not taken close with the next read.
    int TakeDescriptor();
    // Makes a Read that waits longer than `limit` fail, for a caller that
    // gives up on the connection then rather than wait for a lost peer.
    bool SetReadTimeout(std::chrono::milliseconds limit);
    // Returns once the server closed the connection.
    void WaitClosed();
    // Ends a Read that another thread waits in.
    void ShutDown();
    // The server's Linux process.
    int ServerPid() const;

private:
    bool Write(MessageId id, const void* body, size_t size);
    bool ReadReply(MessageId id, Record& record);
    bool Fill(size_t bytes);
    void CloseReceived();

    int fd_ = -1;
    std::unique_ptr<RecordStream> stream_;
    uint32_t serial_ = 0;
    std::vector<int> received_;  // descriptors of the last record
};

}  // namespace cedev
