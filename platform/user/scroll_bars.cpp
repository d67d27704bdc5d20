// Scroll bars of windows (WS_VSCROLL, WS_HSCROLL).
#include "user/user_internal.h"

#include <ce/gdi.h>

namespace ce {

void DrawScrollBars(HWND handle, HDC dc, const RECT& inside)
{
    DWORD style;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        style = window->style;
    }
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    HBRUSH brush = GetSysColorBrush(COLOR_SCROLLBAR);
    if (style & WS_VSCROLL) {
        RECT bar{inside.right - cx, inside.top, inside.right, inside.bottom - ((style & WS_HSCROLL) ? cy : 0)};
        FillRect(dc, &bar, brush);
    }
    if (style & WS_HSCROLL) {
        RECT bar{inside.left, inside.bottom - cy, inside.right - ((style & WS_VSCROLL) ? cx : 0), inside.bottom};
        FillRect(dc, &bar, brush);
    }
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        RECT box{inside.right - cx, inside.bottom - cy, inside.right, inside.bottom};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
}

}  // namespace ce
