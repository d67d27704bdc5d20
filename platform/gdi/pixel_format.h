// Conversions between COLORREF and the pixels of the two formats the display
// and bitmaps use. RGB 565 keeps the top bits of each channel (magenta is
// 0xF81F); reading back widens by repeating the top bits, so white stays
// white. 32-bit pixels are 0x00RRGGBB: GDI leaves the alpha byte zero.
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/types.h>

#include <cstdint>
#include <cstring>

namespace ce {

// The display's depth: what a context compatible with the screen draws in.
constexpr int kDisplayBitsPerPixel = 16;

inline uint32_t ColorToPixel(int bitsPerPixel, COLORREF colour)
{
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (bitsPerPixel == 16)
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    return (r << 16) | (g << 8) | b;
}

inline COLORREF PixelToColor(int bitsPerPixel, uint32_t pixel)
{
    if (bitsPerPixel == 16) {
        uint32_t r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
        uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
        return r | (g << 8) | (b << 16);
    }
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

inline uint8_t* PixelAddress(const PixelBuffer& buffer, int x, int y)
{
    return static_cast<uint8_t*>(buffer.bits) + static_cast<ptrdiff_t>(y) * buffer.pitch + x * (buffer.bitsPerPixel / 8);
}

inline uint32_t ReadPixel(const PixelBuffer& buffer, int x, int y)
{
    const uint8_t* at = PixelAddress(buffer, x, y);
    if (buffer.bitsPerPixel == 16) {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

inline void WritePixel(const PixelBuffer& buffer, int x, int y, uint32_t pixel)
{
    uint8_t* at = PixelAddress(buffer, x, y);
    if (buffer.bitsPerPixel == 16) {
        auto v = static_cast<uint16_t>(pixel);
        std::memcpy(at, &v, 2);
    } else {
        std::memcpy(at, &pixel, 4);
    }
}

}  // namespace ce
