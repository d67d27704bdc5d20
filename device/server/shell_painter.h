// Paints the shell around the programs into a picture of the whole screen:
// the desktop; the taskbar, with the active window's title at its left, the
// ok button of a window that asked for one at its right end and the time
// left of that; and the band at the bottom where soft-key bars appear. The
// compositor copies from it wherever no window covers the screen.
#pragma once

#include "protocol/protocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cedev {

class ShellPainter {
public:
    ShellPainter(int width, int height);

    // A new screen size; the whole picture is painted anew.
    void Resize(int width, int height);
    // Shows `text` (digits and colons, "09:41") as the time; answers the part
    // of the screen that changed.
    Rect SetClock(const std::string& text);
    // Shows the active window's title, and its ok button when `okButton`;
    // answers the part of the screen that changed (empty when nothing did).
    Rect SetTitle(const std::u16string& title, bool okButton);
    // Where the ok button shows; empty when it does not.
    Rect OkButtonArea() const;

    // RGB 565, `width` pixels a row.
    const uint16_t* Pixels() const { return pixels_.data(); }

    // The shell's colours (RGB 565). The desktop is its plain colour apart
    // from a few faint rings about its centre; the soft-key band is the
    // desktop's colour below a thin line.
    static constexpr uint16_t kDesktopColour = 0x4A69;
    static constexpr uint16_t kRingColour = 0x52AA;
    static constexpr uint16_t kTaskbarColour = 0x0010;
    static constexpr uint16_t kTaskbarEdgeColour = 0x2136;
    static constexpr uint16_t kBandLineColour = 0x3186;
    static constexpr uint16_t kClockColour = 0xFFFF;
    static constexpr uint16_t kTitleColour = 0xFFFF;
    static constexpr uint16_t kOkFaceColour = 0x2A7F;

private:
    void PaintAll();
    void PaintDesktop();
    void PaintTaskbar();
    void PaintClock();
    void PaintTitle();
    void PaintOkButton();
    Rect ClockArea() const;
    Rect TitleArea() const;
    int TextTop() const;
    int Scaled(int pixelsAt240) const;
    void Fill(const Rect& r, uint16_t colour);
    void DrawGlyph(char16_t c, int left, int top, int dot, uint16_t colour);
    // Draws `text` from `left`, proportionally; answers where it ended.
    int DrawText(const std::u16string& text, int left, int top, uint16_t colour);
    int TextWidth(const std::u16string& text) const;

    int width_;
    int height_;
    std::string clock_;
    std::u16string title_;
    bool okButton_ = false;
    std::vector<uint16_t> pixels_;
};

}  // namespace cedev
