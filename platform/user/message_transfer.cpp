#include "user/message_transfer.h"

#include "protocol/protocol.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ce {

namespace {

bool Within(size_t offset, size_t bytes, size_t limit)
{
    return offset <= limit && bytes <= limit - offset;
}

}  // namespace

std::unique_ptr<MessageTransfer> MessageTransfer::Create()
{
    const int fd = memfd_create("ce-message", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<MessageTransfer>(new MessageTransfer(fd, 0));
}

std::unique_ptr<MessageTransfer> MessageTransfer::Adopt(int fd)
{
    struct stat info{};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > cedev::kMaxTransferBytes) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    return std::unique_ptr<MessageTransfer>(new MessageTransfer(fd, static_cast<size_t>(info.st_size)));
}

MessageTransfer::~MessageTransfer()
{
    close(fd_);
}

bool MessageTransfer::Resize(size_t bytes)
{
    if (bytes > cedev::kMaxTransferBytes || ftruncate(fd_, static_cast<off_t>(bytes)) != 0)
        return false;
    size_ = bytes;
    return true;
}

bool MessageTransfer::Put(size_t offset, const void* from, size_t bytes)
{
    if (!Within(offset, bytes, cedev::kMaxTransferBytes))
        return false;
    const char* source = static_cast<const char*>(from);
    for (size_t done = 0; done < bytes;) {
        const ssize_t n = pwrite(fd_, source + done, bytes - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // EFAULT: the memory cannot be read
        done += static_cast<size_t>(n);
    }
    if (offset + bytes > size_)
        size_ = offset + bytes;
    return true;
}

bool MessageTransfer::Get(size_t offset, void* to, size_t bytes) const
{
    if (!Within(offset, bytes, size_))
        return false;
    char* target = static_cast<char*>(to);
    for (size_t done = 0; done < bytes;) {
        const ssize_t n = pread(fd_, target + done, bytes - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // EFAULT, or the peer cut the file short
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace ce
