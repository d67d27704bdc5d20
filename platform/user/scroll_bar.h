// Scroll bars as the window manager's files share them: the bars of windows
// (WS_VSCROLL, WS_HSCROLL) and the "ScrollBar" control keep the same state
// (ScrollBarState, in window.h), are laid out and drawn by the same code and
// followed by the same pen-tracking loop.
#pragma once

#include "user/window.h"

namespace ce {

// Where the parts of a bar lie, in the coordinates the bar is given in.
struct ScrollBarLayout {
    bool vertical = true;
    RECT bar{};
    RECT first{};   // the up or left arrow
    RECT second{};  // the down or right arrow
    RECT track{};   // between the arrows
    RECT thumb{};   // empty when the bar has no thumb
};

// The parts of a bar occupying `bar` for the state `s` (at its track
// position while the thumb is dragged).
ScrollBarLayout LayOutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s);
// The position that a thumb whose leading edge lies `offset` pixels into
// the track stands for.
int PositionAtThumbOffset(const ScrollBarLayout& layout, const ScrollBarState& s, int offset);
// Whether the arrow (ESB_DISABLE_LTUP for the first, ESB_DISABLE_RTDN for
// the second) takes the pen and is drawn black rather than grey.
bool ArrowEnabled(const ScrollBarState& s, UINT arrow);

// A window's bar (SB_HORZ or SB_VERT) in window coordinates; empty when the
// window does not show it. Under KernelLock.
RECT ScrollBarRectLocked(const Window& window, int bar);
// Draws one of a window's bars through a device context on the whole window.
void DrawWindowScrollBar(HWND window, HDC windowDc, int bar);
// Draws a bar's parts on `dc`, in whose coordinates the layout is; the track
// is filled with `track`.
void DrawScrollBar(HDC dc, const ScrollBarLayout& layout, const ScrollBarState& s, HBRUSH track);
// Draws a window's bar again at once, or invalidates a control.
void RedrawScrollBar(HWND window, int bar);

// Follows the pen from a press at `screen` on a bar until it is lifted: the
// arrows and the track repeat while held, the thumb is dragged. `bar` is
// SB_HORZ or SB_VERT (a window's own bar) or SB_CTL (the control `window`).
void TrackScrollBar(HWND window, int bar, POINT screen);

// The window is a "ScrollBar" control, whose own state is its SB_CTL bar.
bool IsScrollBarControl(const Window& window);

}  // namespace ce
