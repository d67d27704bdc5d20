// The default handling of messages a window procedure passes on.
#include "user/user_internal.h"

#include <ce/gdi.h>

using namespace ce;

CE_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        auto w = WindowTable::Instance().Find(window);
        HBRUSH brush = w ? w->windowClass->info.hbrBackground : nullptr;
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_ACTIVATE:
        // An activated window takes the focus unless a window inside it has it.
        if (LOWORD(wParam) != WA_INACTIVE) {
            bool inside;
            {
                std::lock_guard guard(KernelLock());
                auto& table = WindowTable::Instance();
                inside = table.IsWithinLocked(table.focus, window);
            }
            if (!inside)
                SetFocus(window);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}
