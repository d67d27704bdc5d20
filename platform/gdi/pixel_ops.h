// Moving pixels between buffers of the display's formats: copies with or
// without scaling, constant-alpha blends, colour-keyed copies and the
// bitwise raster operations. Every call clips the destination to dstClip
// and the buffer, never reads outside the source buffer, and answers the
// destination rectangle it wrote (empty when nothing).
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/types.h>

#include <cstdint>
#include <optional>

namespace ce {

enum class Composite {
    Copy,               // the source replaces the destination
    Blend,              // constant alpha, the source opaque
    BlendPremultiplied  // the source's own (premultiplied) alpha times the constant alpha
};

// Sizes of srcRect and dstRect that differ stretch the source (nearest pixel).
RECT CompositePixels(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer& src,
                     const RECT& srcRect, Composite mode, uint8_t alpha);

// Copies source pixels except those equal to key (a raw source pixel).
RECT KeyedCopy(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer& src,
               const RECT& srcRect, uint32_t key);

// A raster operation of three operands in the platform's encoding (the
// operation index in bits 16..23): source (may be absent), pattern (a raw
// destination pixel) and destination.
RECT RasterOp(const PixelBuffer& dst, const RECT& dstRect, const RECT& dstClip, const PixelBuffer* src,
              const RECT& srcRect, uint32_t pattern, uint32_t rop);

}  // namespace ce
