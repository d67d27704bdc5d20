// One connected process as the server sees it: its socket, what it has sent
// that is not yet a whole record, what waits to be written to it, and the
// process's identity once it has said hello.
#pragma once

#include "protocol/protocol.h"
#include "protocol/record_stream.h"
#include "server/window_stack.h"

#include <sys/socket.h>

#include <deque>
#include <string>
#include <vector>

namespace cedev {

class ClientConnection {
public:
    ClientConnection(ClientId id, int fd);
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    ClientId Id() const { return id_; }
    int Fd() const { return fd_; }

    // Reads what the socket has, and the descriptors that came with it;
    // false at end of stream or on an error.
    bool ReadAvailable();
    // The next whole record, if one has arrived; `error` is set (and nothing
    // returned) for a record that cannot be valid. The descriptors that came
    // with it are held until the next record: a handler that wants them
    // takes them, the rest are closed.
    bool NextRecord(MessageHeader& header, std::vector<char>& body, std::string& error);
    std::vector<int> TakeRecordFds() { return std::move(recordFds_); }

    // Bytes of a record that has not fully arrived.
    bool HasPartialRecord() const { return stream_.Buffered() > 0; }

    // Queues the record with copies of `fds`; false, with nothing queued,
    // when the server has no descriptor left for a copy.
    template <class Record>
    bool Send(const Record& record, uint32_t serial = 0, const std::vector<int>& fds = {})
    {
        return Queue(Record::kId, serial, &record, sizeof(record), fds);
    }
    // Writes what the socket takes now; false when the client is gone.
    bool Flush();
    bool WantsWrite() const { return !outgoing_.empty(); }
    // Too much unread output: the client stopped reading.
    bool Stalled() const;

    bool greeted = false;
    bool closeAfterFlush = false;
    // Whether the server's poll watches the socket for room to write.
    bool watchingWrites = false;
    // Whether the log has said that the client used up its windows.
    bool toldQuota = false;
    int pid = 0;
    std::u16string imageName;

private:
    struct Outgoing {
        std::vector<char> bytes;
        std::vector<int> fds;  // duplicates, closed once sent
        size_t sent = 0;
    };
    bool Queue(MessageId id, uint32_t serial, const void* body, size_t size, const std::vector<int>& fds);

    ClientId id_;
    int fd_;
    RecordStream stream_;
    std::deque<Outgoing> outgoing_;
    size_t outgoingBytes_ = 0;
    size_t outgoingFds_ = 0;
    std::vector<int> recordFds_;   // those of the record last returned
};

}  // namespace cedev
