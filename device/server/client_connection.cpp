#include "server/client_connection.h"

#include "protocol/descriptors.h"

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
constexpr size_t kMaxWaitingFds = 8;

void CloseAll(const std::vector<int>& fds)
{
    for (int fd : fds)
        close(fd);
}

}  // namespace

ClientConnection::ClientConnection(ClientId id, int fd) : id_(id), fd_(fd) {}

ClientConnection::~ClientConnection()
{
    for (auto& out : outgoing_)
        CloseAll(out.fds);
    CloseAll(recordFds_);
    CloseAll({receivedFds_.begin(), receivedFds_.end()});
    close(fd_);
}

bool ClientConnection::ReadAvailable()
{
    char chunk[16384];
    for (;;) {
        iovec iov{chunk, sizeof(chunk)};
        DescriptorRoom<kMaxWaitingFds> control;
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        ReceiveDescriptorsInto(msg, control);
        ssize_t n = recvmsg(fd_, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n > 0) {
            KeepDescriptors(msg);
            input_.insert(input_.end(), chunk, chunk + n);
            // A short read emptied the socket; what comes later wakes the
            // poll again, so asking once more would only hear EAGAIN.
            if (static_cast<size_t>(n) < sizeof(chunk))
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
    size_t available = input_.size() - inputStart_;
    if (available < sizeof(MessageHeader))
        return false;
    std::memcpy(&header, input_.data() + inputStart_, sizeof(header));
    const bool hello = header.id == MessageId::Hello;
    // A hello of another protocol version may have another size; its
    // version field comes first so it can be refused with a clear answer.
    const uint32_t expected = hello ? header.size : sizeof(MessageHeader) + BodySize(header.id);
    if (!ClientMaySend(header.id)) {
        error = "unknown request id " + std::to_string(static_cast<unsigned>(header.id));
        return false;
    }
    if (header.size != expected || header.size < sizeof(MessageHeader) + 4 || header.size > kMaxRecordSize ||
        header.fdCount > ClientDescriptors(header.id)) {
        error = "request " + std::to_string(static_cast<unsigned>(header.id)) + " of wrong size " +
                std::to_string(header.size);
        return false;
    }
    if (available < header.size || !TakeDescriptors(header, error))
        return false;
    const char* start = input_.data() + inputStart_ + sizeof(MessageHeader);
    body.assign(start, start + header.size - sizeof(MessageHeader));
    inputStart_ += header.size;
    if (inputStart_ == input_.size()) {
        input_.clear();
        inputStart_ = 0;
    }
    return true;
}

void ClientConnection::KeepDescriptors(msghdr& msg)
{
    // Descriptors cut off for want of room are closed by the kernel; the
    // record they belonged to can never be served.
    if (msg.msg_flags & MSG_CTRUNC)
        lostFds_ = true;
    CollectDescriptors(msg, receivedFds_);
}

void ClientConnection::CloseRecordFds()
{
    CloseAll(recordFds_);
    recordFds_.clear();
}

bool ClientConnection::TakeDescriptors(const MessageHeader& header, std::string& error)
{
    CloseRecordFds();
    if (lostFds_ || receivedFds_.size() < header.fdCount || receivedFds_.size() > kMaxWaitingFds) {
        error = "descriptors that do not match the records they came with";
        return false;
    }
    for (uint16_t i = 0; i < header.fdCount; ++i) {
        recordFds_.push_back(receivedFds_.front());
        receivedFds_.pop_front();
    }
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
    MessageHeader header{static_cast<uint32_t>(sizeof(MessageHeader) + size), id,
                         static_cast<uint16_t>(fds.size()), serial};
    out.bytes.resize(header.size);
    std::memcpy(out.bytes.data(), &header, sizeof(header));
    std::memcpy(out.bytes.data() + sizeof(header), body, size);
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
        iovec iov{out.bytes.data() + out.sent, out.bytes.size() - out.sent};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        DescriptorRoom<4> control;
        if (out.sent == 0 && !out.fds.empty())
            AttachDescriptors(msg, control, out.fds.data(), out.fds.size());
        ssize_t n = sendmsg(fd_, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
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
