// The scroll-bar calls: a window's own bars (SB_HORZ, SB_VERT), kept with
// the window and drawn in its non-client area, and the "ScrollBar" control
// (SB_CTL). The window manager keeps each bar's range, page and position;
// the program moves the position itself when it hears WM_VSCROLL or
// WM_HSCROLL. A window's bar shows while there is somewhere to scroll and
// goes when there is not, unless SIF_DISABLENOSCROLL keeps it, grey; either
// change gives the window a new client area and, with it, WM_SIZE.
#include "user/scroll_bar.h"

#include "user/user_internal.h"

#include <ce/errors.h>

#include <algorithm>
#include <vector>

namespace ce {

namespace {

DWORD StyleOf(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The bar's state under KernelLock, or null (with the error set) for a
// window that has no such bar. A window has a bar of its own once its style
// showed it or a program set it; `give` gives it one now.
ScrollBarState* BarLocked(Window& window, int bar, bool give)
{
    ScrollBarState* s = nullptr;
    if (bar == SB_CTL && IsScrollBarControl(window))
        s = &window.scroll[SB_CTL];
    else if (bar == SB_HORZ || bar == SB_VERT) {
        s = &window.scroll[bar];
        s->exists = s->exists || give || (window.style & StyleOf(bar));
    }
    if (!s || !s->exists) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return nullptr;
    }
    return s;
}

// Calls `action(window, state)` under KernelLock.
template <class Action>
bool WithBar(HWND handle, int bar, bool give, Action action)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    ScrollBarState* s = BarLocked(*window, bar, give);
    if (s)
        action(*window, *s);
    return s != nullptr;
}

// The page holds at most the whole range, the thumb stays where the page
// still fits; a range whose end lies before its start is taken as empty.
void Store(ScrollBarState& s, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        s.min = info.nMin;
        s.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        s.page = info.nPage;
    if (info.fMask & SIF_POS)
        s.pos = info.nPos;
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    if (s.page > range)
        s.page = static_cast<UINT>(range);
    s.pos = std::clamp(s.pos, s.min, s.LastPosition());
}

// Shows or hides a window's bar through its style; the window is placed
// again with its new frame, so it hears its new client size and is painted
// anew. Answers whether anything changed.
bool ShowWindowBar(HWND handle, int bar, bool show)
{
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window || ((window->style & StyleOf(bar)) != 0) == show)
            return false;
        window->style = show ? (window->style | StyleOf(bar)) : (window->style & ~StyleOf(bar));
        window->scroll[bar].exists = true;
    }
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

bool ValidSize(const void* info, UINT cbSize)
{
    // Callers written before nTrackPos existed pass the shorter record.
    return info && (cbSize == sizeof(SCROLLINFO) || cbSize == sizeof(SCROLLINFO) - sizeof(int));
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info || !ValidSize(info, info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos = 0;
    bool show = false;
    bool shown = false;
    if (!WithBar(window, bar, true, [&](const Window& w, ScrollBarState& s) {
            Store(s, *info);
            pos = s.pos;
            show = s.Scrolls() || (info->fMask & SIF_DISABLENOSCROLL);
            shown = bar != SB_CTL && (w.style & StyleOf(bar));
        }))
        return 0;
    // A bar that stays as it stood costs no second look at the window, which
    // keeps a list box that sets its bar for every item added quick.
    bool reshaped = false;
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) && show != shown)
        reshaped = ShowWindowBar(window, bar, show);
    if (redraw && !reshaped)
        RedrawScrollBar(window, bar);
    return pos;
}

// Answers FALSE when it had nothing to give.
CE_API BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    if (!info || !ValidSize(info, info->cbSize) || !(info->fMask & SIF_ALL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithBar(window, bar, false, [&](const Window&, const ScrollBarState& s) {
        if (info->fMask & SIF_RANGE) {
            info->nMin = s.min;
            info->nMax = s.max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = s.page;
        if (info->fMask & SIF_POS)
            info->nPos = s.pos;
        if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO))
            info->nTrackPos = s.tracking ? s.trackPos : s.pos;
    }) ? TRUE : FALSE;
}

// Answers the position before, 0 on failure.
CE_API int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &info))
        return 0;
    const int before = info.nPos;
    info.nPos = pos;
    SetScrollInfo(window, bar, &info, redraw);
    return before;
}

CE_API int GetScrollPos(HWND window, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

CE_API BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw)
{
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetLastError(ERROR_SUCCESS);
    SetScrollInfo(window, bar, &info, redraw);
    return GetLastError() == ERROR_SUCCESS ? TRUE : FALSE;
}

CE_API BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!minPos || !maxPos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BOOL got = GetScrollInfo(window, bar, &info);
    *minPos = got ? info.nMin : 0;
    *maxPos = got ? info.nMax : 0;
    return got;
}

// A control is shown or hidden as a window; a window's bars through its frame.
CE_API BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
        return TRUE;
    }
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (bar != SB_VERT)
        ShowWindowBar(window, SB_HORZ, show != FALSE);
    if (bar != SB_HORZ)
        ShowWindowBar(window, SB_VERT, show != FALSE);
    return TRUE;
}

// Answers whether the arrows were changed as asked; FALSE when they already
// stood so.
CE_API BOOL EnableScrollBar(HWND window, UINT bars, UINT arrows)
{
    const std::vector<int> which = bars == SB_BOTH ? std::vector<int>{SB_HORZ, SB_VERT}
                                                   : std::vector<int>{static_cast<int>(bars)};
    std::vector<int> changed;
    for (int bar : which) {
        WithBar(window, bar, false, [&](const Window&, ScrollBarState& s) {
            if (s.disabledArrows != (arrows & ESB_DISABLE_BOTH)) {
                s.disabledArrows = arrows & ESB_DISABLE_BOTH;
                changed.push_back(bar);
            }
        });
    }
    for (int bar : changed)
        RedrawScrollBar(window, bar);
    return changed.empty() ? FALSE : TRUE;
}
