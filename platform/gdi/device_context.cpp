#include "gdi/device_context.h"

#include "gdi/font.h"
#include "gdi/gdi_object_table.h"
#include "gdi/stock_objects.h"

namespace ce {

DeviceContext::DeviceContext(WindowDcTarget target) : GdiObject(kKind), memory_(false), target_(std::move(target))
{
    SelectPen(StockObject(BLACK_PEN), GdiGet<Pen>(StockObject(BLACK_PEN)));
    SelectBrush(StockObject(WHITE_BRUSH), GdiGet<Brush>(StockObject(WHITE_BRUSH)));
    SelectFont(StockObject(SYSTEM_FONT), GdiGet<Font>(StockObject(SYSTEM_FONT)));
}

DeviceContext::DeviceContext() : DeviceContext(WindowDcTarget{})
{
    memory_ = true;
    SelectBitmap(StockBitmap(), GdiGet<Bitmap>(StockBitmap()));
}

DeviceContext::~DeviceContext()
{
    if (pen_)
        pen_->Deselected();
    if (brush_)
        brush_->Deselected();
    if (font_)
        font_->Deselected();
    if (bitmap_) {
        bitmap_->Deselected();
        bitmap_->selectedIntoDc = false;
    }
}

Canvas DeviceContext::Open() const
{
    if (!memory_)
        return Canvas(target_.buffer, target_.clip, target_.origin, target_.onDamage);
    WindowDcTarget target = Target();
    return Canvas(target.buffer, target.clip, target.origin, std::move(target.onDamage));
}

// A DIB section with a drawing copy is brought up to date with the
// program's bits first, and what is drawn goes back to them as reported.
WindowDcTarget DeviceContext::Target() const
{
    if (!memory_)
        return target_;
    bitmap_->LoadDrawingCopy();
    const PixelBuffer& buffer = bitmap_->Buffer();
    std::function<void(const RECT&)> store;
    if (bitmap_->KeepsDrawingCopy())
        store = [bitmap = bitmap_](const RECT& drawn) { bitmap->StoreDrawingCopy(drawn); };
    return WindowDcTarget{buffer, POINT{}, RECT{0, 0, buffer.width, buffer.height}, std::move(store)};
}

int DeviceContext::CompatibleBits() const
{
    if (memory_)
        return bitmap_->ReportedBits();
    return target_.buffer.bitsPerPixel;
}

template <class T>
HGDIOBJ DeviceContext::Swap(HGDIOBJ& handle, std::shared_ptr<T>& slot, HGDIOBJ newHandle, std::shared_ptr<T> object)
{
    if (!object)
        return nullptr;
    object->Selected();
    if (slot)
        slot->Deselected();
    slot = std::move(object);
    HGDIOBJ previous = handle;
    handle = newHandle;
    return previous;
}

HGDIOBJ DeviceContext::SelectPen(HGDIOBJ handle, std::shared_ptr<Pen> pen) { return Swap(penHandle_, pen_, handle, std::move(pen)); }

HGDIOBJ DeviceContext::SelectBrush(HGDIOBJ handle, std::shared_ptr<Brush> brush)
{
    return Swap(brushHandle_, brush_, handle, std::move(brush));
}

HGDIOBJ DeviceContext::SelectFont(HGDIOBJ handle, std::shared_ptr<Font> font)
{
    return Swap(fontHandle_, font_, handle, std::move(font));
}

HGDIOBJ DeviceContext::SelectBitmap(HGDIOBJ handle, std::shared_ptr<Bitmap> bitmap)
{
    // Only a memory context takes a bitmap, and a bitmap goes into one
    // context at a time (the shared stock bitmap excepted).
    if (!memory_ || !bitmap || (bitmap->selectedIntoDc && bitmap != bitmap_))
        return nullptr;
    if (bitmap_)
        bitmap_->selectedIntoDc = false;
    if (!bitmap->IsStock())
        bitmap->selectedIntoDc = true;
    return Swap(bitmapHandle_, bitmap_, handle, std::move(bitmap));
}

HGDIOBJ DeviceContext::CurrentHandle(UINT kind) const
{
    switch (kind) {
    case OBJ_PEN:
        return penHandle_;
    case OBJ_BRUSH:
        return brushHandle_;
    case OBJ_FONT:
        return fontHandle_;
    case OBJ_BITMAP:
        return bitmapHandle_;
    default:
        return nullptr;
    }
}

std::shared_ptr<DeviceContext> GetDc(HDC dc) { return GdiGet<DeviceContext>(dc); }

}  // namespace ce
