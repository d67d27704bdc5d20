#include "gdi/bitmap_copy.h"

#include "gdi/bitmap.h"
#include "gdi/gdi_object_table.h"
#include "gdi/pixel_ops.h"

namespace ce {

bool CopyBitmapPixels(HBITMAP dst, int x, int y, HBITMAP src, const RECT& from)
{
    auto to = GdiGet<Bitmap>(dst);
    auto source = GdiGet<Bitmap>(src);
    if (!to || !source)
        return false;
    source->LoadDrawingCopy();
    to->LoadDrawingCopy();
    const PixelBuffer& target = to->Buffer();
    RECT clip{0, 0, target.width, target.height};
    RECT placed{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    RECT written = CompositePixels(target, placed, clip, source->Buffer(), from, Composite::Copy, 255);
    to->StoreDrawingCopy(written);
    return true;
}

}  // namespace ce
