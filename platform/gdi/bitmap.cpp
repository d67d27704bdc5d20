#include "gdi/bitmap.h"

#include "gdi/rect_ops.h"

#include <cstdlib>

namespace ce {

Bitmap::Storage Bitmap::Allocate(size_t size)
{
    // calloc, not new and a clearing: a block fresh from the system comes
    // zeroed already, and the allocator knows when it need not clear.
    return Storage(static_cast<uint8_t*>(std::calloc(size == 0 ? 4 : size, 1)));
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel, bool dib)
    : GdiObject(kKind), reportedBits_(bitsPerPixel), dib_(dib)
{
    int bpp = bitsPerPixel == 16 ? 16 : 32;
    // Rows of whole 32-bit words: the pixel libraries ask for it.
    int pitch = ((width * bpp / 8) + 3) & ~3;
    storage_ = Allocate(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    if (!storage_)
        return;
    buffer_ = PixelBuffer{storage_.get(), width, height, pitch, bpp};
}

Bitmap::Bitmap(const DibFormat& format) : Bitmap(format.width, format.height, format.DrawingBits(), true)
{
    reportedBits_ = format.bitCount;
    format_ = format;
    if (!Valid() || format.DrawnDirectly())
        return;
    programBits_ = Allocate(format.Size());
    if (!programBits_) {
        buffer_ = PixelBuffer{};
        return;
    }
    LoadDrawingCopy();
}

void* Bitmap::ProgramBits() const { return programBits_ ? programBits_.get() : storage_.get(); }

void Bitmap::LoadDrawingCopy() const
{
    if (KeepsDrawingCopy())
        LoadDib(*format_, programBits_.get(), buffer_);
}

void Bitmap::StoreDrawingCopy(const RECT& rect) const
{
    const RECT within = RectIntersect(rect, RECT{0, 0, buffer_.width, buffer_.height});
    if (KeepsDrawingCopy() && !RectEmpty(within))
        StoreDib(*format_, buffer_, within, programBits_.get());
}

BITMAP Bitmap::Describe() const
{
    BITMAP info{};
    info.bmWidth = buffer_.width;
    info.bmHeight = buffer_.height;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(reportedBits_);
    if (dib_) {
        info.bmWidthBytes = format_ ? format_->stride : buffer_.pitch;
        info.bmBits = ProgramBits();
    } else {
        int bytes = (buffer_.width * reportedBits_ + 7) / 8;
        info.bmWidthBytes = (bytes + 1) & ~1;
    }
    return info;
}

}  // namespace ce
