// The default handling of messages a window procedure passes on.
#include "shell/full_screen_dialog.h"
#include "user/user_internal.h"

#include <ce/gdi.h>

using namespace ce;

namespace {

// The action key that nothing took presses the ok button of the window's
// top-level window, when that window shows one. (In a dialog the dialog
// manager takes the key first: it presses the default button.)
void ActionKeyToOk(HWND window)
{
    HWND top = GetAncestor(window, GA_ROOT);
    if (top && (static_cast<DWORD>(GetWindowLongW(top, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN))
        PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

// What a window hears after it was placed: where its client area lies
// (screen pixels for a top-level window, parent client pixels for a child)
// and its size, each only when it changed. A new frame (a scroll bar shown
// or hidden) may change the client area within an unchanged window, so the
// window hears its client size again then.
void SendMoveAndSize(HWND handle, const WINDOWPOS& pos)
{
    POINT origin{};
    RECT client{};
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        origin = window->ClientPlacement();
        client = window->ClientRect();
    }
    if (!(pos.flags & SWP_NOMOVE))
        SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED))
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

}  // namespace

CE_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsControlColourMessage(message))
        return reinterpret_cast<LRESULT>(DefaultControlColours(reinterpret_cast<HDC>(wParam), message));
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
    case WM_NCACTIVATE:
        return TRUE;  // the change of activation may go on
    case WM_NCPAINT:
        PaintNonClient(window);
        return 0;
    case WM_NCLBUTTONDOWN:
        TrackWindowScrollBar(window, static_cast<int>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (lParam)
            SendMoveAndSize(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefaultTextMessage(window, message, wParam, lParam);
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_RESET)
            FollowScreen(window);
        return 0;
    case WM_KEYDOWN:
        if (wParam == cedev::kActionKey)
            ActionKeyToOk(window);
        return 0;
    default:
        return 0;
    }
}
