#include "gdi/text_painter.h"

#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"

namespace ce {

namespace {

// Code point at text[i], advancing i past a surrogate pair.
char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    char32_t c = text[i++];
    if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    return c;
}

uint32_t Mix(uint32_t from, uint32_t to, uint32_t coverage, int shift)
{
    uint32_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    uint32_t v = (a * (255 - coverage) + b * coverage + 127) / 255;
    return v << shift;
}

// The common case of an anti-aliased glyph on a 16-bit surface, with the
// arithmetic of the general path: the text colour's channels are taken once,
// and each row is walked by pointer. Caption text on every frame of a page
// spends most of its time here.
void BlendGlyph565(const PixelBuffer& buffer, const Glyph& glyph, int gx, int gy, const RECT& box, COLORREF colour)
{
    const uint32_t solid = ColorToPixel(16, colour);
    const uint32_t tr = colour & 0xFF, tg = (colour >> 8) & 0xFF, tb = (colour >> 16) & 0xFF;
    for (int y = box.top; y < box.bottom; ++y) {
        const uint8_t* coverage = glyph.coverage.data() + static_cast<ptrdiff_t>(y - gy) * glyph.width;
        auto* row = reinterpret_cast<uint16_t*>(PixelAddress(buffer, 0, y));
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t c = coverage[x - gx];
            if (c == 0)
                continue;
            if (c == 255) {
                row[x] = static_cast<uint16_t>(solid);
                continue;
            }
            const COLORREF under = PixelToColor(16, row[x]);
            const uint32_t keep = 255 - c;
            const uint32_t r = ((under & 0xFF) * keep + tr * c + 127) / 255;
            const uint32_t g = (((under >> 8) & 0xFF) * keep + tg * c + 127) / 255;
            const uint32_t b = (((under >> 16) & 0xFF) * keep + tb * c + 127) / 255;
            row[x] = static_cast<uint16_t>(ColorToPixel(16, r | g << 8 | b << 16));
        }
    }
}

void BlendGlyph(Canvas& canvas, const Glyph& glyph, int gx, int gy, const RECT& clip, const TextStyle& style)
{
    RECT box = RectIntersect(RECT{gx, gy, gx + glyph.width, gy + glyph.rows}, clip);
    if (RectEmpty(box))
        return;
    const PixelBuffer& buffer = canvas.Buffer();
    int bpp = buffer.bitsPerPixel;
    if (bpp == 16 && style.antiAliased) {
        BlendGlyph565(buffer, glyph, gx, gy, box, style.colour);
        canvas.Damage(box);
        return;
    }
    uint32_t solid = ColorToPixel(bpp, style.colour);
    for (int y = box.top; y < box.bottom; ++y) {
        const uint8_t* row = glyph.coverage.data() + static_cast<ptrdiff_t>(y - gy) * glyph.width;
        for (int x = box.left; x < box.right; ++x) {
            uint32_t coverage = row[x - gx];
            if (!style.antiAliased)
                coverage = coverage >= 128 ? 255 : 0;
            if (coverage == 0)
                continue;
            if (coverage == 255) {
                WritePixel(buffer, x, y, solid);
                continue;
            }
            COLORREF under = PixelToColor(bpp, ReadPixel(buffer, x, y));
            COLORREF mixed = Mix(under, style.colour, coverage, 0) | Mix(under, style.colour, coverage, 8) |
                             Mix(under, style.colour, coverage, 16);
            WritePixel(buffer, x, y, ColorToPixel(bpp, mixed));
        }
    }
    canvas.Damage(box);
}

}  // namespace

namespace {

int RunWidth(FontFace& face, std::u16string_view text, const int* dx)
{
    if (!dx)
        return MeasureRun(face, text);
    int width = 0;
    for (size_t i = 0, n = 0; i < text.size(); ++n) {
        NextCodePoint(text, i);
        width += dx[n];
    }
    return width;
}

}  // namespace

int MeasureRun(FontFace& face, std::u16string_view text)
{
    int width = 0;
    for (size_t i = 0; i < text.size();)
        width += face.Advance(NextCodePoint(text, i));
    return width;
}

void DrawRun(Canvas& canvas, FontFace& face, int x, int y, std::u16string_view text, const RECT& clip,
             const TextStyle& style, const int* dx)
{
    RECT limit = RectIntersect(clip, canvas.Clip());
    if (RectEmpty(limit))
        return;
    int width = RunWidth(face, text, dx);
    if (style.opaque)
        canvas.Fill(RectIntersect(RECT{x, y, x + width, y + face.Height()}, limit), ColorToPixel(canvas.Bpp(), style.background));
    int baseline = y + face.Ascent();
    int pen = x;
    for (size_t i = 0, n = 0; i < text.size(); ++n) {
        size_t start = i;
        const Glyph& glyph = face.GlyphOf(NextCodePoint(text, i));
        BlendGlyph(canvas, glyph, pen + glyph.left, baseline - glyph.top, limit, style);
        int advance = dx ? dx[n] : glyph.advance;
        if (style.underline == static_cast<int>(start))
            canvas.Fill(RectIntersect(RECT{pen, baseline + 1, pen + advance, baseline + 2}, limit),
                        ColorToPixel(canvas.Bpp(), style.colour));
        pen += advance;
    }
}

}  // namespace ce
