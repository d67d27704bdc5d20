// AlphaBlt: a source without an alpha channel is laid over the destination
// with the constant alpha of the scale factors' alpha byte, using the same
// arithmetic as GDI's AlphaBlend: each channel, widened to eight bits,
// becomes round(src * a / 255) + round(dst * (255 - a) / 255). Colour scale
// factors that are all zero (or all 255) leave the source's colours as they
// are; other values first scale each source channel by factor / 255. A null
// source fills with dwFillColor, read as 0xAARRGGBB. Scaling is nearest-pixel.
#include "ddraw/surface.h"
#include "gdi/pixel_format.h"
#include "gdi/pixel_ops.h"
#include "gdi/rect_ops.h"

#include <vector>

namespace ce {

namespace {

bool ScalesColours(const DDARGB& f)
{
    bool none = f.red == 0 && f.green == 0 && f.blue == 0;
    bool full = f.red == 255 && f.green == 255 && f.blue == 255;
    return !none && !full;
}

// The source's colours scaled per channel, as a 32-bit copy of srcRect.
std::vector<uint32_t> ScaledCopy(const PixelBuffer& src, const RECT& from, const DDARGB& f, PixelBuffer& out)
{
    int w = from.right - from.left, h = from.bottom - from.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    out = PixelBuffer{pixels.data(), w, h, w * 4, 32};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = PixelToColor(src.bitsPerPixel, ReadPixel(src, from.left + x, from.top + y));
            COLORREF scaled = RGB(GetRValue(c) * f.red / 255, GetGValue(c) * f.green / 255, GetBValue(c) * f.blue / 255);
            pixels[static_cast<size_t>(y) * w + x] = ColorToPixel(32, scaled);
        }
    return pixels;
}

}  // namespace

HRESULT Surface::AlphaBlt(LPRECT dstRect, IDirectDrawSurface* srcInterface, LPRECT srcRectIn, DWORD, LPDDALPHABLTFX fx)
{
    auto* src = static_cast<Surface*>(srcInterface);
    if (HRESULT status = Check(src); status != DD_OK)
        return status;
    if (fx && fx->dwSize != sizeof(DDALPHABLTFX))
        return DDERR_INVALIDPARAMS;
    auto target = Resolve();
    if (!target)
        return DDERR_NOCLIPLIST;
    RECT dst = dstRect ? *dstRect : RECT{0, 0, Width(), Height()};
    RECT to = RectOffset(dst, target->offset.x, target->offset.y);
    RECT written{};
    if (!src) {
        if (!fx)
            return DDERR_INVALIDPARAMS;
        uint32_t argb = fx->dwFillColor;
        uint32_t solid = argb | 0xFF000000u;
        PixelBuffer one{&solid, 1, 1, 4, 32};
        written = CompositePixels(target->buffer, to, target->clip, one, RECT{0, 0, 1, 1}, Composite::Blend,
                                  static_cast<uint8_t>(argb >> 24));
    } else {
        if (src->primary_)
            return DDERR_INVALIDPARAMS;
        RECT from = srcRectIn ? *srcRectIn : RECT{0, 0, src->width_, src->height_};
        if (!src->Within(from))
            return DDERR_INVALIDRECT;
        uint8_t alpha = fx ? fx->ddargbScaleFactors.alpha : 255;
        PixelBuffer source = src->Pixels();
        std::vector<uint32_t> scaled;
        if (fx && ScalesColours(fx->ddargbScaleFactors)) {
            scaled = ScaledCopy(source, from, fx->ddargbScaleFactors, source);
            from = RECT{0, 0, source.width, source.height};
        }
        written = CompositePixels(target->buffer, to, target->clip, source, from, Composite::Blend, alpha);
    }
    if (target->onDamage && !RectEmpty(written))
        target->onDamage(written);
    return DD_OK;
}

}  // namespace ce
