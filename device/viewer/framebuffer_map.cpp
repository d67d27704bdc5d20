#include "viewer/framebuffer_map.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cedev::viewer {

FramebufferMap::FramebufferMap(int fd)
{
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
        void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (data != MAP_FAILED) {
            pixels_ = static_cast<const uint16_t*>(data);
            bytes_ = static_cast<size_t>(info.st_size);
        }
    }
    if (fd >= 0)
        close(fd);
}

FramebufferMap::~FramebufferMap()
{
    if (pixels_)
        munmap(const_cast<uint16_t*>(pixels_), bytes_);
}

}  // namespace cedev::viewer
