// Records on the device socket, as every end reads and writes them: the
// framing, the descriptors beside each record and the size checks. The ends
// differ only in how they wait (the server's loop polls, libce's reader polls,
// the tools block), so a stream reads and writes what it is told and never
// waits on its own. It does not own the socket; it owns the descriptors that
// have arrived and no record has claimed.
#pragma once

#include "protocol/descriptors.h"
#include "protocol/protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

namespace cedev {

class RecordStream {
public:
    // Descriptors that may arrive with one read; more are cut off.
    static constexpr size_t kDescriptorRoom = 8;
    // The most that one read takes from the socket.
    static constexpr size_t kChunk = 65536;

    explicit RecordStream(int fd) : fd_(fd) {}
    ~RecordStream()
    {
        for (int fd : received_)
            close(fd);
    }
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    int Fd() const { return fd_; }

    // ---- Reading

    // Reads once what the socket has, up to `chunk` bytes, with recvmsg's
    // `flags`; answers as recvmsg does.
    ssize_t Receive(int flags, size_t chunk = kChunk)
    {
        char bytes[kChunk];
        iovec iov{bytes, chunk < kChunk ? chunk : kChunk};
        DescriptorRoom<kDescriptorRoom> control;
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        ReceiveDescriptorsInto(msg, control);
        const ssize_t n = recvmsg(fd_, &msg, flags | MSG_CMSG_CLOEXEC);
        if (n <= 0)
            return n;
        // Descriptors cut off for want of room are closed by the kernel; the
        // record they belonged to can never be whole.
        if (msg.msg_flags & MSG_CTRUNC)
            lostDescriptors_ = true;
        CollectDescriptors(msg, received_);
        Compact();
        input_.insert(input_.end(), bytes, bytes + n);
        return n;
    }
    // Bytes read and not yet taken as records.
    size_t Buffered() const { return input_.size() - start_; }
    // The next record's header, once its bytes have arrived.
    bool PeekHeader(MessageHeader& header) const
    {
        if (Buffered() < sizeof(MessageHeader))
            return false;
        std::memcpy(&header, input_.data() + start_, sizeof(header));
        return true;
    }
    // Whether a header's size can be a record of the conversation at all.
    static bool Framed(const MessageHeader& header)
    {
        return header.size >= sizeof(MessageHeader) && header.size <= kMaxRecordSize;
    }
    // Whether all of the next record has arrived; it must be Framed.
    bool Whole(const MessageHeader& header) const { return Buffered() >= header.size; }
    // Descriptors waiting for a record to claim them, and whether some were
    // lost on arrival.
    size_t WaitingDescriptors() const { return received_.size(); }
    bool LostDescriptors() const { return lostDescriptors_; }
    // Takes the next record, which is Whole, with as many of the waiting
    // descriptors as its header counts (fewer when fewer came).
    void Take(const MessageHeader& header, std::vector<char>& body, std::vector<int>& fds)
    {
        const char* start = input_.data() + start_ + sizeof(MessageHeader);
        body.assign(start, start + header.size - sizeof(MessageHeader));
        start_ += header.size;
        if (start_ == input_.size()) {
            input_.clear();
            start_ = 0;
        }
        fds.clear();
        for (uint16_t i = 0; i < header.fdCount && !received_.empty(); ++i) {
            fds.push_back(received_.front());
            received_.pop_front();
        }
    }

    // ---- Writing

    // Writes a header and `size` bytes of body into `out`, which holds
    // sizeof(MessageHeader) + size bytes; answers the record's size.
    static uint32_t Frame(char* out, MessageId id, uint32_t serial, const void* body, size_t size, uint16_t fdCount)
    {
        const MessageHeader header{static_cast<uint32_t>(sizeof(MessageHeader) + size), id, fdCount, serial};
        std::memcpy(out, &header, sizeof(header));
        std::memcpy(out + sizeof(header), body, size);
        return header.size;
    }
    // Sends `bytes` once with sendmsg's `flags`; answers as sendmsg does.
    // Descriptors travel with a record's first byte, so the reader has them
    // by the time the record is whole.
    ssize_t SendPart(const char* bytes, size_t size, const int* fds, size_t fdCount, int flags) const
    {
        iovec iov{const_cast<char*>(bytes), size};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        DescriptorRoom<kDescriptorRoom> control;
        if (fdCount > kDescriptorRoom) {
            errno = EINVAL;
            return -1;
        }
        if (fdCount > 0)
            AttachDescriptors(msg, control, fds, fdCount);
        return sendmsg(fd_, &msg, flags | MSG_NOSIGNAL);
    }
    // Sends a whole record, waiting for room; false once the socket fails.
    bool Send(MessageId id, uint32_t serial, const void* body, size_t size, const int* fds = nullptr,
              size_t fdCount = 0) const
    {
        char record[kMaxRecordSize];
        if (sizeof(MessageHeader) + size > sizeof(record) || fdCount > kDescriptorRoom)
            return false;
        const uint32_t total = Frame(record, id, serial, body, size, static_cast<uint16_t>(fdCount));
        size_t sent = 0;
        while (sent < total) {
            const ssize_t n = SendPart(record + sent, total - sent, sent == 0 ? fds : nullptr,
                                       sent == 0 ? fdCount : 0, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

private:
    // Drops the bytes of records already taken.
    void Compact()
    {
        if (start_ == 0)
            return;
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }

    int fd_;
    std::vector<char> input_;
    size_t start_ = 0;
    std::deque<int> received_;
    bool lostDescriptors_ = false;
};

}  // namespace cedev
