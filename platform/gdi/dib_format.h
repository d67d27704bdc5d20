// The layout of a DIB section's bits, as the program addresses them: 1, 2,
// 4 or 8 bits of colour-table index, 16 or 32 bits split by channel masks
// (5-5-5 and 8-8-8 for BI_RGB), or 24 bits of blue, green and red; rows of
// whole 32-bit words, the bottom row first in memory unless the height was
// given negative.
//
// GDI draws only on the two display formats. A section already in one of
// them (top-down 5-6-5 or 8-8-8 rows) is drawn on directly; any other keeps
// a drawing copy that is loaded from the program's bits before each
// operation and stored back where the operation drew.
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/gdi.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ce {

struct DibFormat {
    int width = 0;              // pixels
    int height = 0;             // pixels, always positive
    int bitCount = 0;           // 1, 2, 4, 8, 16, 24 or 32
    bool bottomUp = false;      // the first row in memory is the bottom row
    int stride = 0;             // bytes from one row in memory to the next
    uint32_t masks[3] = {};     // red, green, blue (16 and 32 bits)
    std::vector<uint32_t> colours;  // 0x00RRGGBB per index (1 to 8 bits)

    size_t Size() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
    // Bits per pixel of the drawing copy: 16 for 16-bit sections, else 32.
    int DrawingBits() const { return bitCount == 16 ? 16 : 32; }
    // Whether the program's bits are themselves in the drawing format.
    bool DrawnDirectly() const;
};

// The layout a BITMAPINFO describes, or nothing when it is not one the
// platform documents (a zero or negative width, a zero height, another bit
// count or compression, masks that overlap or are not contiguous).
std::optional<DibFormat> ReadDibFormat(const BITMAPINFO& info);

// The program's bits into the drawing copy, whole.
void LoadDib(const DibFormat& format, const uint8_t* bits, const PixelBuffer& drawing);

// The drawing copy's pixels of rect (drawing coordinates, within it) back
// into the program's bits; a colour-table section takes the nearest colour.
void StoreDib(const DibFormat& format, const PixelBuffer& drawing, const RECT& rect, uint8_t* bits);

}  // namespace ce
