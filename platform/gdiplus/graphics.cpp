// Graphics on a device context and the fills, drawn with cairo straight on
// the context's pixels. GDI+ puts pixel centres on whole coordinates, so
// every figure moves half a pixel right and down on cairo's grid, where
// pixels span whole coordinates.
#include "gdiplus/brush.h"
#include "gdiplus/graphics.h"
#include "gdiplus/path.h"
#include "gdiplus/startup.h"

#include "gdi/dc_pixels.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace {

// A cairo surface over a pixel buffer; rows that are not whole 32-bit words
// go through a copy that is written back when the surface ends.
class PixelSurface {
public:
    explicit PixelSurface(const ce::PixelBuffer& buffer) : buffer_(buffer)
    {
        cairo_format_t format = buffer.bitsPerPixel == 16 ? CAIRO_FORMAT_RGB16_565 : CAIRO_FORMAT_RGB24;
        auto* bits = static_cast<unsigned char*>(buffer.bits);
        int stride = buffer.pitch;
        if (stride % 4 != 0) {
            stride = cairo_format_stride_for_width(format, buffer.width);
            copy_.resize(static_cast<size_t>(stride) * buffer.height);
            CopyRows(static_cast<unsigned char*>(buffer.bits), buffer.pitch, copy_.data(), stride);
            bits = copy_.data();
        }
        stride_ = stride;
        surface_ = cairo_image_surface_create_for_data(bits, format, buffer.width, buffer.height, stride);
    }
    ~PixelSurface()
    {
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
        if (!copy_.empty())
            CopyRows(copy_.data(), stride_, static_cast<unsigned char*>(buffer_.bits), buffer_.pitch);
    }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    cairo_surface_t* Get() const { return surface_; }

private:
    void CopyRows(const unsigned char* from, int fromPitch, unsigned char* to, int toPitch) const
    {
        size_t bytes = static_cast<size_t>(buffer_.width) * buffer_.bitsPerPixel / 8;
        for (int y = 0; y < buffer_.height; ++y)
            std::memcpy(to + static_cast<ptrdiff_t>(y) * toPitch, from + static_cast<ptrdiff_t>(y) * fromPitch, bytes);
    }

    ce::PixelBuffer buffer_;
    std::vector<unsigned char> copy_;
    int stride_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

bool AntiAliased(SmoothingMode mode) { return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality; }

// The device rectangle a fill can touch, rounded outwards, within the clip.
RECT FillBounds(cairo_t* cr, const RECT& clip)
{
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    RECT r{static_cast<LONG>(std::floor(std::fmin(x1, x2))), static_cast<LONG>(std::floor(std::fmin(y1, y2))),
           static_cast<LONG>(std::ceil(std::fmax(x1, x2))), static_cast<LONG>(std::ceil(std::fmax(y1, y2)))};
    r = RECT{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
             std::min(r.bottom, clip.bottom)};
    return r;
}

GpStatus Fill(GpGraphics* graphics, GpBrush* brush, cairo_fill_rule_t rule, const std::function<void(cairo_t*)>& layOut)
{
    if (!graphics || !brush)
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    const ce::WindowDcTarget& target = graphics->target;
    if (!target.buffer.bits)
        return Ok;
    PixelSurface surface(target.buffer);
    cairo_t* cr = cairo_create(surface.Get());
    const RECT& clip = target.clip;
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    cairo_translate(cr, target.origin.x + 0.5, target.origin.y + 0.5);
    cairo_set_antialias(cr, AntiAliased(graphics->smoothing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, rule);
    layOut(cr);
    RECT bounds = FillBounds(cr, clip);
    brush->Apply(cr);
    cairo_fill(cr);
    GpStatus status = cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Ok : GenericError;
    cairo_destroy(cr);
    if (target.onDamage && bounds.right > bounds.left && bounds.bottom > bounds.top)
        target.onDamage(bounds);
    return status;
}

}  // namespace

CE_API GpStatus WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics)
{
    if (!graphics)
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    auto target = ce::DcPixels(dc);
    if (!target)
        return OutOfMemory;  // GDI+'s answer for a device context it cannot use
    *graphics = new (std::nothrow) GpGraphics{*target, SmoothingModeNone};
    return *graphics ? Ok : OutOfMemory;
}

CE_API GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    delete graphics;
    return Ok;
}

CE_API GpStatus WINAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode)
{
    if (!graphics || !mode)
        return InvalidParameter;
    *mode = graphics->smoothing;
    return Ok;
}

// Default and HighSpeed draw without anti-aliasing, HighQuality with it,
// as None and AntiAlias do; the mode reads back as set.
CE_API GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode)
{
    if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias)
        return InvalidParameter;
    graphics->smoothing = mode;
    return Ok;
}

// Every fill reaches the pixels before it returns.
CE_API GpStatus WINAPI GdipFlush(GpGraphics* graphics, int)
{
    return graphics ? Ok : InvalidParameter;
}

CE_API GpStatus WINAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Fill(graphics, brush, CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) { cairo_rectangle(cr, x, y, width, height); });
}

CE_API GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    return GdipFillRectangle(graphics, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                             static_cast<REAL>(height));
}

CE_API GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    if (!path)
        return InvalidParameter;
    cairo_fill_rule_t rule = path->fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    return Fill(graphics, brush, rule, [&](cairo_t* cr) { path->Replay(cr); });
}
