// Blits between device contexts: copies, stretches, the raster operations,
// pattern fills and constant-alpha blends.
#include "gdi/paint.h"
#include "gdi/pixel_format.h"
#include "gdi/pixel_ops.h"
#include "gdi/rect_ops.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <vector>

using namespace ce;

namespace {

struct Operands {
    std::shared_ptr<DeviceContext> dst, src;
};

bool UsesSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x330000; }
bool UsesPattern(DWORD rop) { return ((rop >> 4) ^ rop) & 0x0F0000; }

// A monochrome source takes the destination's text colour for its black
// pixels and background colour for its white ones.
std::vector<uint32_t> ColourMonochrome(const DeviceContext& dst, const PixelBuffer& mono, PixelBuffer& out)
{
    out = PixelBuffer{nullptr, mono.width, mono.height, mono.width * 4, 32};
    std::vector<uint32_t> pixels(static_cast<size_t>(mono.width) * mono.height);
    out.bits = pixels.data();
    uint32_t fore = ColorToPixel(32, dst.textColour), back = ColorToPixel(32, dst.bkColour);
    for (int y = 0; y < mono.height; ++y)
        for (int x = 0; x < mono.width; ++x)
            pixels[static_cast<size_t>(y) * mono.width + x] = (ReadPixel(mono, x, y) & 0xFFFFFF) ? back : fore;
    return pixels;
}

BOOL Blit(HDC dstHandle, RECT dst, HDC srcHandle, RECT src, DWORD rop)
{
    auto dc = GetDc(dstHandle);
    auto srcDc = UsesSource(rop) ? GetDc(srcHandle) : nullptr;
    if (!dc || (UsesSource(rop) && !srcDc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Canvas canvas = dc->Open();
    dst = RectOffset(dst, canvas.Origin().x, canvas.Origin().y);
    PixelBuffer source{};
    std::vector<uint32_t> colouredMono;
    if (srcDc) {
        Canvas from = srcDc->Open();
        source = from.Buffer();
        src = RectOffset(src, from.Origin().x, from.Origin().y);
        if (srcDc->IsMemory() && srcDc->CurrentBitmap()->IsMonochrome() && dc->CompatibleBits() != 1)
            colouredMono = ColourMonochrome(*dc, from.Buffer(), source);
    }
    uint32_t pattern = 0;
    if (UsesPattern(rop)) {
        auto colour = BrushColour(dc->CurrentBrush());
        if (!colour)
            return TRUE;  // the null brush paints nothing
        pattern = ColorToPixel(canvas.Bpp(), *colour);
    }
    RECT written = rop == SRCCOPY ? CompositePixels(canvas.Buffer(), dst, canvas.Clip(), source, src, Composite::Copy, 255)
                                  : RasterOp(canvas.Buffer(), dst, canvas.Clip(), srcDc ? &source : nullptr, src, pattern, rop);
    canvas.Damage(written);
    return TRUE;
}

// The rectangle a program gives as a corner and a size, in 64 bits.
Box64 Extent(int x, int y, int width, int height)
{
    return Box64{x, y, int64_t{x} + width, int64_t{y} + height};
}

}  // namespace

CE_API BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    Box64 to = Extent(x, y, width, height), from = Extent(srcX, srcY, width, height);
    if (!TrimAlike(to, from))
        to = from = Box64{};
    return Blit(dst, HeldRect(to), src, HeldRect(from), rop);
}

CE_API BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop)
{
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);  // mirroring is not offered
        return FALSE;
    }
    return Blit(dst, HeldRect(Extent(x, y, width, height)), src, HeldRect(Extent(srcX, srcY, srcWidth, srcHeight)), rop);
}

CE_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    if (UsesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Blit(dc, HeldRect(Extent(x, y, width, height)), nullptr, RECT{}, rop);
}

// Source over destination with a constant alpha a: each channel, widened to
// eight bits, becomes round(src * a / 255) + round(dst * (255 - a) / 255),
// stored back in the destination's format by dropping the low bits.
CE_API BOOL AlphaBlend(HDC dstHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY,
                       int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    auto dc = GetDc(dstHandle);
    auto srcDc = GetDc(srcHandle);
    if (!dc || !srcDc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Canvas canvas = dc->Open();
    Canvas from = srcDc->Open();
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && from.Bpp() == 32;
    RECT written = CompositePixels(canvas.Buffer(), RectOffset(HeldRect(Extent(x, y, width, height)), canvas.Origin().x, canvas.Origin().y),
                                   canvas.Clip(), from.Buffer(),
                                   RectOffset(HeldRect(Extent(srcX, srcY, srcWidth, srcHeight)), from.Origin().x, from.Origin().y),
                                   perPixel ? Composite::BlendPremultiplied : Composite::Blend,
                                   blend.SourceConstantAlpha);
    canvas.Damage(written);
    return TRUE;
}
