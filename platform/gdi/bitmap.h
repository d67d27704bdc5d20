// A GDI bitmap: pixels in RGB 565 or 32 bits, owned by the bitmap. A
// monochrome bitmap keeps its pixels as 32-bit black and white, so every
// drawing path handles only the two display formats; it still reports one
// bit per pixel. A DIB section in a layout of its own keeps the program's
// bits beside a drawing copy in a display format (see dib_format.h).
#pragma once

#include "gdi/dib_format.h"
#include "gdi/gdi_object.h"
#include "gdi/pixel_buffer.h"

#include <ce/gdi.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace ce {

class Bitmap : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Bitmap;

    // bitsPerPixel 1, 16 or 32; dib marks pixels the program may touch
    // directly (kept in the drawing format).
    Bitmap(int width, int height, int bitsPerPixel, bool dib);
    // A DIB section of the given layout, its bits zero.
    explicit Bitmap(const DibFormat& format);

    // False when the pixels could not be allocated.
    bool Valid() const { return buffer_.bits != nullptr; }
    // The pixels GDI draws on; for a section with a drawing copy, the copy
    // as last loaded.
    const PixelBuffer& Buffer() const { return buffer_; }
    int ReportedBits() const { return reportedBits_; }
    // A DIB section of one bit has colours of its own, in its colour table.
    bool IsMonochrome() const { return reportedBits_ == 1 && !dib_; }
    bool IsDib() const { return dib_; }
    bool HasAlpha() const { return hasAlpha_; }
    void SetHasAlpha(bool alpha) { hasAlpha_ = alpha; }
    BITMAP Describe() const;

    // The bits a DIB section's program addresses.
    void* ProgramBits() const;
    // Whether the section keeps a drawing copy apart from the program's bits.
    bool KeepsDrawingCopy() const { return format_ && programBits_; }
    // The program's bits into the drawing copy, before an operation reads
    // or draws; nothing for other bitmaps.
    void LoadDrawingCopy() const;
    // The copy's pixels of rect back into the program's bits, after an
    // operation drew there; nothing for other bitmaps.
    void StoreDrawingCopy(const RECT& rect) const;

    // A bitmap is selected into at most one memory device context.
    bool selectedIntoDc = false;

private:
    struct FreeStorage {
        void operator()(uint8_t* bits) const { std::free(bits); }
    };
    using Storage = std::unique_ptr<uint8_t, FreeStorage>;
    static Storage Allocate(size_t size);

    Storage storage_;
    Storage programBits_;  // a section's own bits, when they are not storage_
    std::optional<DibFormat> format_;
    PixelBuffer buffer_;
    int reportedBits_;
    bool dib_;
    bool hasAlpha_ = false;
};

}  // namespace ce
