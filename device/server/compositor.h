// Composes the screen: the visible top-level windows in z-order over the
// shell (desktop and taskbar), into the RGB 565 framebuffer.
#pragma once

#include "server/busy_cursor.h"
#include "server/shared_memory.h"
#include "server/shell_painter.h"
#include "server/window_stack.h"

#include <vector>

namespace cedev {

class Compositor {
public:
    Compositor(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const SharedMemory& Framebuffer() const { return framebuffer_; }

    // Recomposes `area` (screen pixels) from `windows`.
    void Compose(const WindowStack& windows, Rect area);
    void ComposeAll(const WindowStack& windows);
    // A rotation: the same pixels in another shape (width * height is kept).
    void Rotate(int width, int height);
    // The time the taskbar shows; answers the screen area to compose anew.
    Rect SetClock(const std::string& text) { return shell_.SetClock(text); }
    // The active window's title and ok button in the taskbar; answers the
    // screen area to compose anew.
    Rect SetTitle(const std::u16string& title, bool okButton) { return shell_.SetTitle(title, okButton); }
    Rect OkButtonArea() const { return shell_.OkButtonArea(); }
    // The cursor drawn over everything; answers the screen area to compose anew.
    Rect SetCursor(CursorShape shape);

    // The shell's colours (RGB 565), for tests that look at uncovered pixels.
    static constexpr uint16_t kDesktopColour = ShellPainter::kDesktopColour;
    static constexpr uint16_t kTaskbarColour = ShellPainter::kTaskbarColour;

private:
    void CopyFromWindow(const ServerWindow& window, const Rect& part);
    void DrawShell(const Rect& part);
    void Fill(const Rect& part, uint16_t colour);

    int width_;
    int height_;
    SharedMemory framebuffer_;
    ShellPainter shell_;
    BusyCursor cursor_;
};

// Rectangle arithmetic for the compositor's regions (lists of disjoint rectangles).
bool Intersect(const Rect& a, const Rect& b, Rect& out);
// Appends the parts of `r` that lie outside `cut`.
void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out);
bool SameRect(const Rect& a, const Rect& b);

}  // namespace cedev
