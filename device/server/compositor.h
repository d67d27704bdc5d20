// Composes the screen: the visible top-level windows in z-order over the
// shell (desktop and taskbar), into the RGB 565 framebuffer.
#pragma once

#include "server/shared_memory.h"
#include "server/window_stack.h"

#include <vector>

namespace cedev {

class Compositor {
public:
    Compositor(int width, int height, int taskbarHeight);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const SharedMemory& Framebuffer() const { return framebuffer_; }

    // Recomposes `area` (screen pixels) from `windows`.
    void Compose(const WindowStack& windows, Rect area);
    void ComposeAll(const WindowStack& windows);
    // A rotation: the same pixels in another shape (width * height is kept).
    void Rotate(int width, int height, int taskbarHeight);

    // The shell's colours (RGB 565), for tests that look at uncovered pixels.
    static constexpr uint16_t kDesktopColour = 0x4A69;
    static constexpr uint16_t kTaskbarColour = 0x0010;

private:
    void CopyFromWindow(const ServerWindow& window, const Rect& part);
    void DrawShell(const Rect& part);
    void Fill(const Rect& part, uint16_t colour);

    int width_;
    int height_;
    int taskbarHeight_;
    SharedMemory framebuffer_;
};

// Rectangle arithmetic for the compositor's regions (lists of disjoint rectangles).
bool Intersect(const Rect& a, const Rect& b, Rect& out);
// Appends the parts of `r` that lie outside `cut`.
void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out);

}  // namespace cedev
