#include "server/client_connection.h"


#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cedev {

namespace {

// A client that leaves this much unread is dropped rather than letting the
// server's memory grow without bound.
constexpr size_t kMaxOutgoingBytes = 16u << 20;
// Descriptors that may wait for the client to read them: every one is a
// descriptor of the server's. A client that reads them keeps far fewer
// waiting; one that does not gets its sends refused, not the server starved.
constexpr size_t kMaxOutgoingFds = 64;
// Descriptors that arrived ahead of the record that claims them. A record's
// descriptors travel with its first byte, so an honest client never has more
// than a record's worth waiting.
constexpr size_t kMaxWaitingFds = RecordStream::kDescriptorRoom;
// What one read takes: a client's records are small.
constexpr size_t kReadChunk = 16384;

void CloseAll(const std::vector<int>& fds)
{
    for (int fd : fds)
        close(fd);
}

}  // namespace

ClientConnection::ClientConnection(ClientId id, int fd) : id_(id), fd_(fd), stream_(fd) {}

ClientConnection::~ClientConnection()
{
    for (auto& out : outgoing_)
        CloseAll(out.fds);
    CloseAll(recordFds_);
    close(fd_);
}

bool ClientConnection::ReadAvailable()
{
    for (;;) {
        ssize_t n = stream_.Receive(MSG_DONTWAIT, kReadChunk);
        if (n > 0) {
            // A short read emptied the socket; what comes later wakes the
            // poll again, so asking once more would only hear EAGAIN.
            if (static_cast<size_t>(n) < kReadChunk)
                return true;
            continue;
        }
        if (n == 0)
            return false;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}

bool ClientConnection::NextRecord(MessageHeader& header, std::vector<char>& body, std::string& error)
{
    if (!stream_.PeekHeader(header))
        return false;
    const bool hello = header.id == MessageId::Hello;
    // A hello of another protocol version may have another size; its
    // version field comes first so it can be refused with a clear answer.
    const uint32_t expected = hello ? header.size : sizeof(MessageHeader) + BodySize(header.id);
    if (!ClientMaySend(header.id)) {
        error = "unknown request id " + std::to_string(static_cast<unsigned>(header.id));
        return false;
    }
    if (header.size != expected || header.size < sizeof(MessageHeader) + 4 || !RecordStream::Framed(header) ||
        header.fdCount > ClientDescriptors(header.id)) {
        error = "request " + std::to_string(static_cast<unsigned>(header.id)) + " of wrong size " +
                std::to_string(header.size);
        return false;
    }
    if (!stream_.Whole(header))
        return false;
    CloseAll(recordFds_);
    recordFds_.clear();
    const size_t waiting = stream_.WaitingDescriptors();
    if (stream_.LostDescriptors() || waiting < header.fdCount || waiting > kMaxWaitingFds) {
        error = "descriptors that do not match the records they came with";
        return false;
    }
    stream_.Take(header, body, recordFds_);
    return true;
}

bool ClientConnection::Queue(MessageId id, uint32_t serial, const void* body, size_t size,
                             const std::vector<int>& fds)
{
    Outgoing out;
    if (outgoingFds_ + fds.size() > kMaxOutgoingFds)
        return false;
    for (int fd : fds) {
        const int copy = dup(fd);
        if (copy < 0) {
            for (int made : out.fds)
                close(made);
            return false;
        }
        out.fds.push_back(copy);
    }
    out.bytes.resize(sizeof(MessageHeader) + size);
    RecordStream::Frame(out.bytes.data(), id, serial, body, size, static_cast<uint16_t>(fds.size()));
    outgoingBytes_ += out.bytes.size();
    outgoingFds_ += out.fds.size();
    outgoing_.push_back(std::move(out));
    return true;
}

bool ClientConnection::Stalled() const
{
    return outgoingBytes_ > kMaxOutgoingBytes;
}

bool ClientConnection::Flush()
{
    while (!outgoing_.empty()) {
        Outgoing& out = outgoing_.front();
        const size_t fdCount = out.sent == 0 ? out.fds.size() : 0;
        ssize_t n = stream_.SendPart(out.bytes.data() + out.sent, out.bytes.size() - out.sent, out.fds.data(),
                                     fdCount, MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        CloseAll(out.fds);
        outgoingFds_ -= out.fds.size();
        out.fds.clear();
        out.sent += static_cast<size_t>(n);
        if (out.sent == out.bytes.size()) {
            outgoingBytes_ -= out.bytes.size();
            outgoing_.pop_front();
        }
    }
    return true;
}

}  // namespace cedev
