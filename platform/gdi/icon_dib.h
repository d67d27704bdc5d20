// Icon images in the DIB form an .ico file (and so an RT_ICON resource)
// holds: a BITMAPINFOHEADER whose height counts the colour rows and the
// mask rows together, the palette, the colour rows and the 1-bit mask rows,
// each bottom-up. The bytes are a module's, so every size is checked.
#pragma once

#include "gdi/bitmap.h"

#include <cstddef>
#include <memory>

namespace ce {

// The width the header declares; 0 when the data is no icon DIB.
int IconDibWidth(const void* data, size_t size);

// A 32-bit bitmap with premultiplied alpha: a 32-bit image's own alpha when
// it has any, else opaque where the mask is clear. Null for data that is no
// whole uncompressed icon DIB of 1, 4, 8, 24 or 32 bits per pixel.
std::shared_ptr<Bitmap> DecodeIconDib(const void* data, size_t size);

}  // namespace ce
