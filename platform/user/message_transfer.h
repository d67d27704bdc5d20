// The memory that a message's pointer reaches, carried to another process:
// a memory file whose descriptor travels beside the send.
//
// Every copy goes through the kernel (pwrite, pread) rather than through a
// mapping. Memory of the caller's that cannot be read or written then fails
// the copy instead of faulting, and a peer that cuts the file short makes a
// read come up short instead of raising SIGBUS in whoever had it mapped.
#pragma once

#include <cstddef>
#include <memory>

namespace ce {

class MessageTransfer {
public:
    // A new, empty transfer; null when the system gives no memory file.
    static std::unique_ptr<MessageTransfer> Create();
    // A transfer that arrived; takes `fd`. Null unless it is a regular file
    // of at most kMaxTransferBytes.
    static std::unique_ptr<MessageTransfer> Adopt(int fd);
    ~MessageTransfer();
    MessageTransfer(const MessageTransfer&) = delete;
    MessageTransfer& operator=(const MessageTransfer&) = delete;

    int Fd() const { return fd_; }
    // Bytes it holds, as this side last made or measured it.
    size_t Size() const { return size_; }
    // Makes it `bytes` long (at most kMaxTransferBytes), zeros beyond what it held.
    bool Resize(size_t bytes);
    // Copies `bytes` of memory at `from`, which may not be readable, to `offset`.
    bool Put(size_t offset, const void* from, size_t bytes);
    // Copies `bytes` at `offset` to memory at `to`, which may not be writable;
    // false when either falls short.
    bool Get(size_t offset, void* to, size_t bytes) const;

private:
    MessageTransfer(int fd, size_t size) : fd_(fd), size_(size) {}

    int fd_;
    size_t size_;
};

}  // namespace ce
