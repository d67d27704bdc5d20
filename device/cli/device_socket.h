// A plain connection to a device server, for what cedev must do without
// becoming a program of the device: look whether a server of this version
// runs, and shut it down and see it end.
#pragma once

#include "protocol/protocol.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace cedev::cli {

class DeviceSocket {
public:
    DeviceSocket() = default;
    ~DeviceSocket();
    DeviceSocket(const DeviceSocket&) = delete;
    DeviceSocket& operator=(const DeviceSocket&) = delete;

    // False when nothing listens at the device.
    bool Connect(const std::filesystem::path& device);
    // The server's answer to hello; nothing when it did not answer.
    std::optional<HelloReply> Greet();
    // Sends a request and answers its reply, passing over events.
    template <class Reply, class Request>
    std::optional<Reply> Call(const Request& request)
    {
        if (!Write(Request::kId, &request, sizeof(request)))
            return std::nullopt;
        std::vector<char> body;
        if (!ReadReply(Reply::kId, body))
            return std::nullopt;
        Reply reply;
        std::memcpy(&reply, body.data(), sizeof(reply));
        return reply;
    }
    // Returns once the server closed the connection.
    void WaitClosed();
    // The server's Linux process.
    int ServerPid() const;

private:
    bool Write(MessageId id, const void* body, size_t size);
    bool ReadReply(MessageId id, std::vector<char>& body);
    bool ReadExactly(void* data, size_t size);

    int fd_ = -1;
    uint32_t serial_ = 0;
};

}  // namespace cedev::cli
