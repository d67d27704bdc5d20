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

bool ClientMaySend(MessageId id)
{
    switch (id) {
    case MessageId::Hello:
    case MessageId::CreateWindow:
    case MessageId::DestroyWindow:
    case MessageId::SetWindowPos:
    case MessageId::SetForegroundWindow:
    case MessageId::GetForegroundWindow:
    case MessageId::FindWindow:
    case MessageId::PostMessage:
    case MessageId::SendMessage:
    case MessageId::ClaimName:
    case MessageId::InjectPen:
    case MessageId::InjectKey:
    case MessageId::Sync:
    case MessageId::Damage:
    case MessageId::ReleaseName:
    case MessageId::SendReply:
    case MessageId::StartProcess:
    case MessageId::TerminateProcess:
    case MessageId::ProcessAt:
    case MessageId::ProcessStatus:
    case MessageId::Orientation:
    case MessageId::WaitIdle:
    case MessageId::Shutdown:
    case MessageId::WatchScreen:
    case MessageId::IdleReport:
    case MessageId::WindowInfo:
    case MessageId::SetWindowText:
    case MessageId::SetCursor:
    case MessageId::DumpWindows:
    case MessageId::WindowDumpReport:
        return true;
    default:
        return false;
    }
}

}  // namespace

ClientConnection::ClientConnection(ClientId id, int fd) : id_(id), fd_(fd) {}

ClientConnection::~ClientConnection()
{
    for (auto& out : outgoing_) {
        for (int fd : out.fds)
            close(fd);
    }
    close(fd_);
}

bool ClientConnection::ReadAvailable()
{
    char chunk[16384];
    for (;;) {
        ssize_t n = recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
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
        header.fdCount != 0) {
        error = "request " + std::to_string(static_cast<unsigned>(header.id)) + " of wrong size " +
                std::to_string(header.size);
        return false;
    }
    if (available < header.size)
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

bool ClientConnection::Queue(MessageId id, uint32_t serial, const void* body, size_t size,
                             const std::vector<int>& fds)
{
    Outgoing out;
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
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
        if (out.sent == 0 && !out.fds.empty()) {
            msg.msg_control = control;
            msg.msg_controllen = CMSG_SPACE(sizeof(int) * out.fds.size());
            cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
            cmsg->cmsg_level = SOL_SOCKET;
            cmsg->cmsg_type = SCM_RIGHTS;
            cmsg->cmsg_len = CMSG_LEN(sizeof(int) * out.fds.size());
            std::memcpy(CMSG_DATA(cmsg), out.fds.data(), sizeof(int) * out.fds.size());
        }
        ssize_t n = sendmsg(fd_, &msg, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        for (int fd : out.fds)
            close(fd);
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
