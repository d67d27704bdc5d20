#include "server/shell_painter.h"

#include "server/dot_font.h"

#include <algorithm>
#include <cstddef>

namespace cedev {

namespace {

// The clock's room: "00:00", a glyph and a dot of space each.
constexpr int kClockGlyphs = 5;
constexpr int kGlyphAdvance = kDotColumns + 1;

// Sizes at 240 pixels, scaled with the screen.
constexpr int kDotAt240 = 2;
constexpr int kMarginAt240 = 6;
constexpr int kLineAt240 = 1;
constexpr int kRingWidthAt240 = 2;
constexpr int kOkWidthAt240 = 30;
constexpr int kOkInsetAt240 = 3;  // above and below the button

constexpr char16_t kEllipsis[] = u"...";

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

Rect ShellPainter::SetTitle(const std::u16string& title, bool okButton)
{
    if (title == title_ && okButton == okButton_)
        return {};
    title_ = title;
    okButton_ = okButton;
    PaintTaskbar();
    return {0, 0, width_, TaskbarHeight(width_, height_)};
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
    PaintTitle();
    PaintOkButton();
    PaintClock();
}

// The top of a text line: cap height centred in the bar, the descenders below.
int ShellPainter::TextTop() const
{
    const int bar = TaskbarHeight(width_, height_) - Scaled(kLineAt240);
    return std::max(0, (bar - kDotCapRows * Scaled(kDotAt240)) / 2);
}

// The platform's pocket taskbar keeps the ok button at its right end, where
// the pen finds it without looking; the time moves left to make room.
Rect ShellPainter::OkButtonArea() const
{
    if (!okButton_)
        return {};
    const int bar = TaskbarHeight(width_, height_) - Scaled(kLineAt240);
    const int right = width_ - Scaled(kMarginAt240);
    return {std::max(0, right - Scaled(kOkWidthAt240)), Scaled(kOkInsetAt240), right,
            std::max(Scaled(kOkInsetAt240), bar - Scaled(kOkInsetAt240))};
}

Rect ShellPainter::ClockArea() const
{
    const int dot = Scaled(kDotAt240);
    const int bar = TaskbarHeight(width_, height_) - Scaled(kLineAt240);
    const int right = (okButton_ ? OkButtonArea().left : width_) - Scaled(kMarginAt240);
    const int top = TextTop();
    return {std::max(0, right - kClockGlyphs * kGlyphAdvance * dot), top, right,
            std::min(bar, top + kDotCapRows * dot)};
}

Rect ShellPainter::TitleArea() const
{
    const int margin = Scaled(kMarginAt240);
    const int bar = TaskbarHeight(width_, height_) - Scaled(kLineAt240);
    return {margin, TextTop(), std::max(margin, ClockArea().left - margin), bar};
}

void ShellPainter::PaintClock()
{
    const Rect area = ClockArea();
    Fill(area, kTaskbarColour);
    const int dot = Scaled(kDotAt240);
    // Right-aligned: a shorter text starts further right.
    int left = area.right - static_cast<int>(clock_.size()) * kGlyphAdvance * dot + dot;
    for (char c : clock_) {
        DrawGlyph(static_cast<char16_t>(c), left, area.top, dot, kClockColour);
        left += kGlyphAdvance * dot;
    }
}

// The title as far as it fits; a longer one is cut and ends in "...".
void ShellPainter::PaintTitle()
{
    const Rect area = TitleArea();
    const int room = area.right - area.left;
    std::u16string shown = title_;
    if (TextWidth(shown) > room) {
        while (!shown.empty() && TextWidth(shown + kEllipsis) > room)
            shown.pop_back();
        shown += kEllipsis;
    }
    if (TextWidth(shown) <= room)
        DrawText(shown, area.left, area.top, kTitleColour);
}

void ShellPainter::PaintOkButton()
{
    const Rect area = OkButtonArea();
    if (area.right <= area.left)
        return;
    const int line = Scaled(kLineAt240);
    Fill(area, kTitleColour);
    Fill({area.left + line, area.top + line, area.right - line, area.bottom - line}, kOkFaceColour);
    const std::u16string label = u"ok";
    const int dot = Scaled(kDotAt240);
    const int left = area.left + (area.right - area.left - TextWidth(label)) / 2 + dot / 2;
    const int top = area.top + (area.bottom - area.top - kDotCapRows * dot) / 2;
    DrawText(label, left, top, kTitleColour);
}

int ShellPainter::TextWidth(const std::u16string& text) const
{
    int dots = 0;
    for (char16_t c : text)
        dots += DotGlyphSpan(c).width + 1;
    return std::max(0, dots - 1) * Scaled(kDotAt240);
}

int ShellPainter::DrawText(const std::u16string& text, int left, int top, uint16_t colour)
{
    const int dot = Scaled(kDotAt240);
    for (char16_t c : text) {
        const DotSpan span = DotGlyphSpan(c);
        DrawGlyph(c, left - span.first * dot, top, dot, colour);
        left += (span.width + 1) * dot;
    }
    return left;
}

// A character the font lacks shows as a small box.
void ShellPainter::DrawGlyph(char16_t c, int left, int top, int dot, uint16_t colour)
{
    const uint8_t* rows = DotGlyph(c);
    if (!rows) {
        const DotSpan box = DotGlyphSpan(c);
        const Rect outer{left, top + 2 * dot, left + box.width * dot, top + kDotCapRows * dot};
        Fill(outer, colour);
        Fill({outer.left + dot, outer.top + dot, outer.right - dot, outer.bottom - dot}, kTaskbarColour);
        return;
    }
    for (int row = 0; row < kDotRows; ++row)
        for (int column = 0; column < kDotColumns; ++column)
            if (rows[row] & (0x10 >> column))
                Fill({left + column * dot, top + row * dot, left + (column + 1) * dot, top + (row + 1) * dot},
                     colour);
}

void ShellPainter::Fill(const Rect& r, uint16_t colour)
{
    const int left = std::max(0, r.left), right = std::min(width_, r.right);
    const int top = std::max(0, r.top), bottom = std::min(height_, r.bottom);
    for (int y = top; y < bottom && left < right; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left, right - left, colour);
}

}  // namespace cedev
