// Laying out and drawing scroll bars in the device's look: the arrow boxes
// and the thumb are the button face in a one-pixel frame, the track is the
// scroll bar colour. A bar with nowhere to scroll, or an arrow turned off,
// is drawn grey, and such a bar has no thumb.
#include "user/scroll_bar.h"

#include "user/user_internal.h"

#include <ce/gdi.h>

#include <algorithm>

namespace ce {

namespace {

int Length(const RECT& r, bool vertical)
{
    return vertical ? r.bottom - r.top : r.right - r.left;
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The rectangle `from` to `to` pixels along the bar, across its whole width.
RECT Along(const RECT& bar, bool vertical, int from, int to)
{
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                    : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

// In proportion to the page the bar shows; a bar without a page has a
// square thumb, and no thumb grows shorter than half of that.
int ThumbLength(const ScrollBarState& s, int trackLength, bool vertical)
{
    const int square = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (s.page == 0)
        return square;
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    const int proportional = static_cast<int>(trackLength * static_cast<long long>(s.page) / range);
    return std::max(proportional, square / 2);
}

// A triangle pointing up (or left) for the first arrow, down (or right) for
// the second: rows one, three, five... pixels wide, centred in the box.
void DrawArrow(HDC dc, const RECT& box, bool vertical, bool first, bool enabled)
{
    const int size = std::max(1, std::min(box.right - box.left, box.bottom - box.top) / 4);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i) {
        const int half = first ? i : size - 1 - i;
        const int along = (vertical ? cy : cx) - size / 2 + i;
        const RECT row = vertical ? RECT{cx - half, along, cx + half + 1, along + 1}
                                  : RECT{along, cy - half, along + 1, cy + half + 1};
        FillRect(dc, &row, brush);
    }
}

void DrawBox(HDC dc, const RECT& r)
{
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawFrameBand(dc, r, GetSystemMetrics(SM_CXBORDER), COLOR_WINDOWFRAME);
}

bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

int ScrollBarState::LastPosition() const
{
    const long long last = static_cast<long long>(max) - std::max(static_cast<long long>(page) - 1, 0LL);
    return static_cast<int>(std::max(last, static_cast<long long>(min)));
}

bool ArrowEnabled(const ScrollBarState& s, UINT arrow)
{
    return s.Scrolls() && !(s.disabledArrows & arrow);
}

ScrollBarLayout LayOutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s)
{
    ScrollBarLayout layout;
    layout.vertical = vertical;
    layout.bar = bar;
    const int length = Length(bar, vertical);
    const int arrow = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    layout.first = Along(bar, vertical, 0, arrow);
    layout.second = Along(bar, vertical, length - arrow, length);
    layout.track = Along(bar, vertical, arrow, length - arrow);
    const int trackLength = length - 2 * arrow;
    if (!s.Scrolls() || s.disabledArrows == ESB_DISABLE_BOTH)
        return layout;
    const int thumb = ThumbLength(s, trackLength, vertical);
    if (thumb > trackLength)
        return layout;
    const long long span = static_cast<long long>(s.LastPosition()) - s.min;
    const int at = std::clamp(s.tracking ? s.trackPos : s.pos, s.min, s.LastPosition());
    const int offset = static_cast<int>((trackLength - thumb) * (at - static_cast<long long>(s.min)) / span);
    layout.thumb = Along(bar, vertical, arrow + offset, arrow + offset + thumb);
    return layout;
}

// Rounded to the nearest position, so that the thumb follows the pen evenly
// both ways.
int PositionAtThumbOffset(const ScrollBarLayout& layout, const ScrollBarState& s, int offset)
{
    const int free = Length(layout.track, layout.vertical) - Length(layout.thumb, layout.vertical);
    const long long span = static_cast<long long>(s.LastPosition()) - s.min;
    if (free <= 0 || span <= 0)
        return s.min;
    offset = std::clamp(offset, 0, free);
    return static_cast<int>(s.min + (offset * span + free / 2) / free);
}

void DrawScrollBar(HDC dc, const ScrollBarLayout& layout, const ScrollBarState& s, HBRUSH track)
{
    FillRect(dc, &layout.track, track);
    DrawBox(dc, layout.first);
    DrawArrow(dc, layout.first, layout.vertical, true, ArrowEnabled(s, ESB_DISABLE_LTUP));
    DrawBox(dc, layout.second);
    DrawArrow(dc, layout.second, layout.vertical, false, ArrowEnabled(s, ESB_DISABLE_RTDN));
    if (!IsEmpty(layout.thumb))
        DrawBox(dc, layout.thumb);
}

RECT ScrollBarRectLocked(const Window& window, int bar)
{
    const DWORD own = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (!(window.style & own))
        return {0, 0, 0, 0};
    const RECT frame = FrameInsets(window.style & ~(WS_VSCROLL | WS_HSCROLL), window.exStyle);
    const RECT inside{frame.left, frame.top, window.Width() - frame.right, window.Height() - frame.bottom};
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    if (bar == SB_VERT)
        return {inside.right - cx, inside.top, inside.right, inside.bottom - ((window.style & WS_HSCROLL) ? cy : 0)};
    return {inside.left, inside.bottom - cy, inside.right - ((window.style & WS_VSCROLL) ? cx : 0), inside.bottom};
}

int ScrollBarHitLocked(const Window& window, POINT inWindow)
{
    if (Contains(ScrollBarRectLocked(window, SB_VERT), inWindow))
        return HTVSCROLL;
    if (Contains(ScrollBarRectLocked(window, SB_HORZ), inWindow))
        return HTHSCROLL;
    return 0;
}

// The bars of a disabled window are grey.
void DrawWindowScrollBar(HWND handle, HDC dc, int bar)
{
    RECT r;
    ScrollBarState s;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        r = ScrollBarRectLocked(*window, bar);
        s = window->scroll[bar];
        if (!window->Enabled())
            s.disabledArrows = ESB_DISABLE_BOTH;
    }
    if (!IsEmpty(r))
        DrawScrollBar(dc, LayOutScrollBar(r, bar == SB_VERT, s), s, GetSysColorBrush(COLOR_SCROLLBAR));
}

// The box where two bars meet is the button face.
void DrawScrollBars(HWND handle, HDC dc)
{
    DrawWindowScrollBar(handle, dc, SB_VERT);
    DrawWindowScrollBar(handle, dc, SB_HORZ);
    RECT v, h;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        v = ScrollBarRectLocked(*window, SB_VERT);
        h = ScrollBarRectLocked(*window, SB_HORZ);
    }
    if (!IsEmpty(v) && !IsEmpty(h)) {
        const RECT box{v.left, h.top, v.right, h.bottom};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void RedrawScrollBar(HWND handle, int bar)
{
    if (bar == SB_CTL) {
        InvalidateRect(handle, nullptr, FALSE);
        return;
    }
    if (!IsWindowVisible(handle))
        return;
    if (HDC dc = GetWindowDC(handle)) {
        DrawWindowScrollBar(handle, dc, bar);
        ReleaseDC(handle, dc);
    }
}

}  // namespace ce
