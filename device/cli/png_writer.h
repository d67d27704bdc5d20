// The device's screen as a PNG image: RGB 565 pixels widened to 8 bits per
// channel, written through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace cedev {

// Takes each piece of the encoded file; false stops the encoding.
using PngSink = std::function<bool(const void* data, size_t size)>;

// Rows of `width` pixels, `pitch` pixels apart. Answers false with `error`
// set when the sink refused or libpng failed.
bool WritePng565(const uint16_t* pixels, int width, int height, int pitch, const PngSink& sink, std::string& error);

// The 8-bit channels of one RGB 565 pixel, as the platform widens them (the
// high bits repeated into the low ones, so white stays white).
inline void Widen565(uint16_t pixel, uint8_t* rgb)
{
    const unsigned r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

}  // namespace cedev
