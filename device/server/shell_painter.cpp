#include "server/shell_painter.h"

#include <algorithm>
#include <cstddef>

namespace cedev {

namespace {

// Glyphs of the clock, 5 x 7 dots, one row a byte with the leftmost dot in
// bit 4: the digits, then the colon.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr uint8_t kGlyphs[11][kGlyphRows] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00},
};
// The clock's room: "00:00", a glyph and a dot of space each.
constexpr int kClockGlyphs = 5;
constexpr int kGlyphAdvance = kGlyphColumns + 1;

// Sizes at 240 pixels, scaled with the screen.
constexpr int kClockDotAt240 = 2;
constexpr int kClockMarginAt240 = 6;
constexpr int kLineAt240 = 1;
constexpr int kRingWidthAt240 = 2;

const uint8_t* GlyphOf(char c)
{
    if (c >= '0' && c <= '9')
        return kGlyphs[c - '0'];
    return c == ':' ? kGlyphs[10] : nullptr;
}

}  // namespace

ShellPainter::ShellPainter(int width, int height) : width_(width), height_(height)
{
    PaintAll();
}

void ShellPainter::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
    PaintAll();
}

Rect ShellPainter::SetClock(const std::string& text)
{
    clock_ = text.substr(0, kClockGlyphs);
    PaintClock();
    return ClockArea();
}

int ShellPainter::Scaled(int pixelsAt240) const
{
    return std::max(1, ScaledForScreen(pixelsAt240, width_, height_));
}

void ShellPainter::PaintAll()
{
    pixels_.assign(static_cast<size_t>(width_) * height_, kDesktopColour);
    PaintDesktop();
    PaintTaskbar();
    PaintClock();
}

// Three faint rings about the middle of the visible desktop, and the line
// that marks off the soft-key band.
void ShellPainter::PaintDesktop()
{
    const int top = TaskbarHeight(width_, height_);
    const int bandTop = height_ - SoftKeyBandHeight(width_, height_);
    const int cx = width_ / 2, cy = (top + bandTop) / 2;
    const int unit = std::min(width_, height_) * 3 / 20;
    const int half = Scaled(kRingWidthAt240) / 2 + 1;
    for (int y = top; y < bandTop; ++y) {
        for (int x = 0; x < width_; ++x) {
            const long d2 = long(x - cx) * (x - cx) + long(y - cy) * (y - cy);
            for (int k = 1; k <= 3; ++k) {
                const long inner = long(k * unit - half) * (k * unit - half);
                const long outer = long(k * unit + half) * (k * unit + half);
                if (d2 >= inner && d2 < outer)
                    pixels_[static_cast<size_t>(y) * width_ + x] = kRingColour;
            }
        }
    }
    Fill({0, bandTop, width_, bandTop + Scaled(kLineAt240)}, kBandLineColour);
}

void ShellPainter::PaintTaskbar()
{
    const int bar = TaskbarHeight(width_, height_);
    Fill({0, 0, width_, bar}, kTaskbarColour);
    Fill({0, bar - Scaled(kLineAt240), width_, bar}, kTaskbarEdgeColour);
}

Rect ShellPainter::ClockArea() const
{
    const int dot = Scaled(kClockDotAt240);
    const int bar = TaskbarHeight(width_, height_) - Scaled(kLineAt240);
    const int right = width_ - Scaled(kClockMarginAt240);
    const int top = std::max(0, (bar - kGlyphRows * dot) / 2);
    return {std::max(0, right - kClockGlyphs * kGlyphAdvance * dot), top, right,
            std::min(bar, top + kGlyphRows * dot)};
}

void ShellPainter::PaintClock()
{
    const Rect area = ClockArea();
    Fill(area, kTaskbarColour);
    const int dot = Scaled(kClockDotAt240);
    // Right-aligned: a shorter text starts further right.
    int left = area.right - static_cast<int>(clock_.size()) * kGlyphAdvance * dot + dot;
    for (char c : clock_) {
        DrawGlyph(c, left, area.top, dot);
        left += kGlyphAdvance * dot;
    }
}

void ShellPainter::DrawGlyph(char c, int left, int top, int dot)
{
    const uint8_t* rows = GlyphOf(c);
    if (!rows)
        return;
    for (int row = 0; row < kGlyphRows; ++row)
        for (int column = 0; column < kGlyphColumns; ++column)
            if (rows[row] & (0x10 >> column))
                Fill({left + column * dot, top + row * dot, left + (column + 1) * dot, top + (row + 1) * dot},
                     kClockColour);
}

void ShellPainter::Fill(const Rect& r, uint16_t colour)
{
    const int left = std::max(0, r.left), right = std::min(width_, r.right);
    const int top = std::max(0, r.top), bottom = std::min(height_, r.bottom);
    for (int y = top; y < bottom && left < right; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left, right - left, colour);
}

}  // namespace cedev
