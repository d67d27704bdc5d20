// A device context: where it draws (a window's share of a backing buffer, or
// the bitmap selected into a memory context) and its drawing state.
#pragma once

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/canvas.h"
#include "gdi/gdi_object.h"
#include "gdi/pen.h"
#include "gdi/window_dc.h"

#include <ce/gdi.h>

#include <memory>

namespace ce {

class Font;

class DeviceContext : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Dc;

    // A window (or screen) context drawing on the target it is given.
    explicit DeviceContext(WindowDcTarget target);
    // A memory context with the one-pixel monochrome bitmap selected.
    DeviceContext();
    ~DeviceContext() override;

    bool IsMemory() const { return memory_; }
    // The pixels, clip and damage report of one drawing operation.
    Canvas Open() const;
    // Where the context draws, for drawing libraries outside GDI: the
    // buffer, the logical origin, the clip and the damage report.
    WindowDcTarget Target() const;
    // The format a compatible bitmap takes: 1, 16 or 32 bits per pixel.
    int CompatibleBits() const;

    // Selection. Each returns the handle previously selected.
    HGDIOBJ SelectPen(HGDIOBJ handle, std::shared_ptr<Pen> pen);
    HGDIOBJ SelectBrush(HGDIOBJ handle, std::shared_ptr<Brush> brush);
    HGDIOBJ SelectFont(HGDIOBJ handle, std::shared_ptr<Font> font);
    HGDIOBJ SelectBitmap(HGDIOBJ handle, std::shared_ptr<Bitmap> bitmap);

    const Pen& CurrentPen() const { return *pen_; }
    const Brush& CurrentBrush() const { return *brush_; }
    const Font& CurrentFont() const { return *font_; }
    const std::shared_ptr<Bitmap>& CurrentBitmap() const { return bitmap_; }
    HGDIOBJ CurrentHandle(UINT kind) const;

    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position{};

private:
    template <class T>
    HGDIOBJ Swap(HGDIOBJ& handle, std::shared_ptr<T>& slot, HGDIOBJ newHandle, std::shared_ptr<T> object);

    bool memory_;
    WindowDcTarget target_;
    HGDIOBJ penHandle_ = nullptr, brushHandle_ = nullptr, fontHandle_ = nullptr, bitmapHandle_ = nullptr;
    std::shared_ptr<Pen> pen_;
    std::shared_ptr<Brush> brush_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Bitmap> bitmap_;
};

// The live device context behind a handle, or null.
std::shared_ptr<DeviceContext> GetDc(HDC dc);

}  // namespace ce
