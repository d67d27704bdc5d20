// The device's framebuffer, mapped read-only from the descriptor the server
// hands over at hello. A rotation keeps its size in bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cedev::viewer {

class FramebufferMap {
public:
    // Takes `fd`; Pixels() is null when it cannot be mapped.
    explicit FramebufferMap(int fd);
    ~FramebufferMap();
    FramebufferMap(const FramebufferMap&) = delete;
    FramebufferMap& operator=(const FramebufferMap&) = delete;

    const uint16_t* Pixels() const { return pixels_; }
    // In pixels: whether a screen of this size fits.
    bool Holds(int width, int height) const { return size_t(width) * height * 2 <= bytes_; }

private:
    const uint16_t* pixels_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace cedev::viewer
