// A block of memory that another process can map: a memfd whose descriptor
// travels over the device socket.
#pragma once

#include <cstddef>

namespace cedev {

class SharedMemory {
public:
    // Throws std::system_error when the kernel refuses.
    explicit SharedMemory(size_t bytes, const char* name);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    int Fd() const { return fd_; }
    void* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    int fd_ = -1;
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace cedev
