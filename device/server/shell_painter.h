// Paints the shell around the programs into a picture of the whole screen:
// the desktop, the taskbar with the time at its right end, and the band at
// the bottom where soft-key bars appear. The compositor copies from it
// wherever no window covers the screen.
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

private:
    void PaintAll();
    void PaintDesktop();
    void PaintTaskbar();
    void PaintClock();
    Rect ClockArea() const;
    int Scaled(int pixelsAt240) const;
    void Fill(const Rect& r, uint16_t colour);
    void DrawGlyph(char c, int left, int top, int dot);

    int width_;
    int height_;
    std::string clock_;
    std::vector<uint16_t> pixels_;
};

}  // namespace cedev
