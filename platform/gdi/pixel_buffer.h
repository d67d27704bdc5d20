// Pixels that GDI and DirectDraw draw on: a window's backing buffer, the
// screen, a bitmap or a surface. The buffer is borrowed, never owned.
#pragma once

#include <cstdint>

namespace ce {

struct PixelBuffer {
    void* bits = nullptr;
    int width = 0;         // pixels
    int height = 0;        // pixels
    int pitch = 0;         // bytes from one row to the next; at least width * bytes per pixel
    int bitsPerPixel = 16; // 16 (RGB 565) or 32 (0xAARRGGBB in memory order B, G, R, A)
};

}  // namespace ce
