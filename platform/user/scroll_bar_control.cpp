// The "ScrollBar" control: a bar of its own (SBS_HORZ or SBS_VERT) filling
// its window, whose state is its SB_CTL bar. The SBM_ messages are the
// scroll-bar calls with SB_CTL; the pen is followed as on a window's bar,
// and the parent hears WM_HSCROLL or WM_VSCROLL with the control's handle.
#include "user/scroll_bar.h"

#include "user/system_classes.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/gdi.h>

#include <optional>

namespace ce {

namespace {

bool Vertical(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0;
}

// A control's range starts empty, unlike a window's bars.
void Create(HWND window)
{
    std::lock_guard guard(KernelLock());
    if (auto w = WindowTable::Instance().FindLocked(window)) {
        w->scroll[SB_CTL] = ScrollBarState{};
        w->scroll[SB_CTL].exists = true;
        w->scroll[SB_CTL].max = 0;
    }
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ScrollBarState s;
    RECT client{};
    {
        std::lock_guard guard(KernelLock());
        if (auto w = WindowTable::Instance().FindLocked(window)) {
            s = w->scroll[SB_CTL];
            client = w->ClientRect();
            if (!w->Enabled())
                s.disabledArrows = ESB_DISABLE_BOTH;
        }
    }
    if (dc)
        DrawScrollBar(dc, LayOutScrollBar(client, Vertical(window), s), s,
                      ControlBrush(window, dc, WM_CTLCOLORSCROLLBAR));
    EndPaint(window, &paint);
}

LRESULT SetRange(HWND window, int minPos, int maxPos, BOOL redraw)
{
    const int before = GetScrollPos(window, SB_CTL);
    SetScrollRange(window, SB_CTL, minPos, maxPos, redraw);
    return before;
}

std::optional<LRESULT> BarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS:
        return SetScrollPos(window, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return GetScrollPos(window, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return SetRange(window, static_cast<int>(wParam), static_cast<int>(lParam), message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
        return GetScrollRange(window, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
    case SBM_ENABLE_ARROWS:
        return EnableScrollBar(window, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(window, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(window, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return std::nullopt;
    }
}

}  // namespace

bool IsScrollBarControl(const Window& window)
{
    return window.windowClass && window.windowClass->info.lpfnWndProc == ScrollBarProcedure;
}

LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto result = BarMessage(window, message, wParam, lParam))
        return *result;
    switch (message) {
    case WM_CREATE:
        Create(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        TrackScrollBar(window, SB_CTL, p);
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace ce
