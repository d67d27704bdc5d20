// A GDI bitmap: pixels in RGB 565 or 32 bits, owned by the bitmap. A
// monochrome bitmap keeps its pixels as 32-bit black and white, so every
// drawing path handles only the two display formats; it still reports one
// bit per pixel.
#pragma once

#include "gdi/gdi_object.h"
#include "gdi/pixel_buffer.h"

#include <ce/gdi.h>

#include <cstdlib>
#include <memory>

namespace ce {

class Bitmap : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Bitmap;

    // bitsPerPixel 1, 16 or 32; dib marks a DIB section, whose bits the
    // program may touch directly.
    Bitmap(int width, int height, int bitsPerPixel, bool dib);

    // False when the pixels could not be allocated.
    bool Valid() const { return buffer_.bits != nullptr; }
    const PixelBuffer& Buffer() const { return buffer_; }
    int ReportedBits() const { return reportedBits_; }
    bool IsMonochrome() const { return reportedBits_ == 1; }
    bool IsDib() const { return dib_; }
    bool HasAlpha() const { return hasAlpha_; }
    void SetHasAlpha(bool alpha) { hasAlpha_ = alpha; }
    BITMAP Describe() const;

    // A bitmap is selected into at most one memory device context.
    bool selectedIntoDc = false;

private:
    struct FreeStorage {
        void operator()(uint8_t* bits) const { std::free(bits); }
    };
    std::unique_ptr<uint8_t, FreeStorage> storage_;
    PixelBuffer buffer_;
    int reportedBits_;
    bool dib_;
    bool hasAlpha_ = false;
};

}  // namespace ce
