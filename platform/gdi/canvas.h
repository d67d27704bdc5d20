// One drawing operation's view of a device context's pixels: the buffer,
// the clip in buffer coordinates, and the damage the operation collects and
// reports once when it ends. Nothing outside the clip is ever written.
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/types.h>

#include <cstdint>
#include <functional>

namespace ce {

class Canvas {
public:
    Canvas(const PixelBuffer& buffer, const RECT& clip, POINT origin, std::function<void(const RECT&)> onDamage);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const PixelBuffer& Buffer() const { return buffer_; }
    const RECT& Clip() const { return clip_; }
    POINT Origin() const { return origin_; }
    int Bpp() const { return buffer_.bitsPerPixel; }

    // Buffer coordinates; right and bottom exclusive.
    void Fill(const RECT& rect, uint32_t pixel);
    void Span(int x0, int x1, int y, uint32_t pixel) { Fill(RECT{x0, y, x1, y + 1}, pixel); }
    void Plot(int x, int y, uint32_t pixel);
    bool Contains(int x, int y) const;

    // Records pixels written directly by a caller (already clipped).
    void Damage(const RECT& rect);

private:
    PixelBuffer buffer_;
    RECT clip_;
    POINT origin_;
    std::function<void(const RECT&)> onDamage_;
    RECT damage_{};
};

}  // namespace ce
