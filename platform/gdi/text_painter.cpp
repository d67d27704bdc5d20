#include "gdi/text_painter.h"

#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"

#include <array>
#include <memory>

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

// Partly covered pixels of anti-aliased text on a 16-bit surface, for one
// text colour: for each coverage, what every channel value under the glyph
// becomes, so that a pixel costs three look-ups instead of three blends.
// A coverage's row is made the first time it occurs; the arithmetic is the
// general path's.
class TextBlend565 {
public:
    explicit TextBlend565(COLORREF colour) : colour_(colour) {}
    COLORREF Colour() const { return colour_; }
    uint16_t Mix(uint16_t under, uint32_t coverage)
    {
        if (!made_[coverage])
            Make(coverage);
        return static_cast<uint16_t>(red_[coverage][under >> 11] << 11 | green_[coverage][(under >> 5) & 0x3F] << 5 |
                                     blue_[coverage][under & 0x1F]);
    }

private:
    static uint8_t Channel(uint32_t under, uint32_t text, uint32_t coverage)
    {
        return static_cast<uint8_t>((under * (255 - coverage) + text * coverage + 127) / 255);
    }
    void Make(uint32_t c)
    {
        const uint32_t tr = colour_ & 0xFF, tg = (colour_ >> 8) & 0xFF, tb = (colour_ >> 16) & 0xFF;
        for (uint32_t v = 0; v < 32; ++v) {
            const uint32_t under = (v << 3) | (v >> 2);
            red_[c][v] = Channel(under, tr, c) >> 3;
            blue_[c][v] = Channel(under, tb, c) >> 3;
        }
        for (uint32_t v = 0; v < 64; ++v)
            green_[c][v] = Channel((v << 2) | (v >> 4), tg, c) >> 2;
        made_[c] = true;
    }

    COLORREF colour_;
    bool made_[256]{};
    uint8_t red_[256][32];
    uint8_t green_[256][64];
    uint8_t blue_[256][32];
};

// The tables of the last few text colours this thread drew with: captions
// repeat their colour frame after frame and pay for its rows once.
TextBlend565& BlendFor(COLORREF colour)
{
    constexpr size_t kColours = 4;
    thread_local std::array<std::unique_ptr<TextBlend565>, kColours> tables;
    thread_local size_t next = 0;
    for (const auto& table : tables)
        if (table && table->Colour() == colour)
            return *table;
    std::unique_ptr<TextBlend565>& slot = tables[next];
    next = (next + 1) % kColours;
    slot = std::make_unique<TextBlend565>(colour);
    return *slot;
}

// The common case of an anti-aliased glyph on a 16-bit surface; each row is
// walked by pointer. Caption text on every frame of a page spends most of
// its time here.
void BlendGlyph565(const PixelBuffer& buffer, const Glyph& glyph, int64_t gx, int64_t gy, const RECT& box,
                   COLORREF colour)
{
    const auto solid = static_cast<uint16_t>(ColorToPixel(16, colour));
    TextBlend565& blend = BlendFor(colour);
    for (int y = box.top; y < box.bottom; ++y) {
        const uint8_t* coverage = glyph.coverage.data() + static_cast<ptrdiff_t>(y - gy) * glyph.width;
        auto* row = reinterpret_cast<uint16_t*>(PixelAddress(buffer, 0, y));
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t c = coverage[x - gx];
            if (c == 0)
                continue;
            row[x] = c == 255 ? solid : blend.Mix(row[x], c);
        }
    }
}

void BlendGlyph(Canvas& canvas, const Glyph& glyph, int64_t gx, int64_t gy, const RECT& clip, const TextStyle& style)
{
    RECT box = ClipBox(Box64{gx, gy, gx + glyph.width, gy + glyph.rows}, clip);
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

int64_t RunWidth(FontFace& face, std::u16string_view text, const int* dx)
{
    if (!dx)
        return MeasureRun(face, text);
    int64_t width = 0;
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

void DrawRun(Canvas& canvas, FontFace& face, int64_t x, int64_t y, std::u16string_view text, const RECT& clip,
             const TextStyle& style, const int* dx)
{
    RECT limit = RectIntersect(clip, canvas.Clip());
    if (RectEmpty(limit))
        return;
    int64_t width = RunWidth(face, text, dx);
    if (style.opaque)
        canvas.Fill(ClipBox(Box64{x, y, x + width, y + face.Height()}, limit), ColorToPixel(canvas.Bpp(), style.background));
    int64_t baseline = y + face.Ascent();
    int64_t pen = x;
    for (size_t i = 0, n = 0; i < text.size(); ++n) {
        size_t start = i;
        const Glyph& glyph = face.GlyphOf(NextCodePoint(text, i));
        BlendGlyph(canvas, glyph, pen + glyph.left, baseline - glyph.top, limit, style);
        int advance = dx ? dx[n] : glyph.advance;
        if (style.underline == static_cast<int>(start))
            canvas.Fill(ClipBox(Box64{pen, baseline + 1, pen + advance, baseline + 2}, limit),
                        ColorToPixel(canvas.Bpp(), style.colour));
        pen += advance;
    }
}

}  // namespace ce
