#include "server/shared_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cedev {

namespace {

[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

SharedMemory::SharedMemory(size_t bytes, const char* name) : size_(bytes == 0 ? 1 : bytes)
{
    fd_ = memfd_create(name, MFD_CLOEXEC);
    if (fd_ < 0)
        Fail("memfd_create");
    if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        close(fd_);
        Fail("ftruncate");
    }
    data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (data_ == MAP_FAILED) {
        close(fd_);
        Fail("mmap");
    }
}

SharedMemory::~SharedMemory()
{
    munmap(data_, size_);
    close(fd_);
}

}  // namespace cedev
