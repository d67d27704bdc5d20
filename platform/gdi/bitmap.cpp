#include "gdi/bitmap.h"

#include <cstdlib>

namespace ce {

Bitmap::Bitmap(int width, int height, int bitsPerPixel, bool dib)
    : GdiObject(kKind), reportedBits_(bitsPerPixel), dib_(dib)
{
    int bpp = bitsPerPixel == 16 ? 16 : 32;
    // Rows of whole 32-bit words: the pixel libraries ask for it.
    int pitch = ((width * bpp / 8) + 3) & ~3;
    size_t size = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    // calloc, not new and a clearing: a block fresh from the system comes
    // zeroed already, and the allocator knows when it need not clear.
    storage_.reset(static_cast<uint8_t*>(std::calloc(size == 0 ? 4 : size, 1)));
    if (!storage_)
        return;
    buffer_ = PixelBuffer{storage_.get(), width, height, pitch, bpp};
}

BITMAP Bitmap::Describe() const
{
    BITMAP info{};
    info.bmWidth = buffer_.width;
    info.bmHeight = buffer_.height;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(reportedBits_);
    if (dib_) {
        info.bmWidthBytes = buffer_.pitch;
        info.bmBits = buffer_.bits;
    } else {
        int bytes = (buffer_.width * reportedBits_ + 7) / 8;
        info.bmWidthBytes = (bytes + 1) & ~1;
    }
    return info;
}

}  // namespace ce
