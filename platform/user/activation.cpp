// Activation (device-wide, decided by the server) and focus and capture
// (kept by each process for its own windows).
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

namespace ce {

namespace {

// One side of an activation change, as its window's thread sees it.
struct ActivationSide {
    HWND window;        // this process's window that loses or gains activation
    HWND other;         // the window of the other side when it is this process's, else null
    DWORD otherThread;  // the thread of the other side's window, 0 when none
    bool appChange;     // activation moves to or from another thread
};

// WM_ACTIVATEAPP goes to every top-level window of the thread whose
// activation starts or ends.
void SendActivateApp(BOOL active, DWORD otherThread)
{
    std::vector<HWND> windows;
    {
        std::lock_guard guard(KernelLock());
        for (auto& window : WindowTable::Instance().OfThreadLocked(GetCurrentThreadId())) {
            if (!window->parent)
                windows.push_back(window->handle);
        }
    }
    for (HWND window : windows)
        SendMessageW(window, WM_ACTIVATEAPP, active, static_cast<LPARAM>(otherThread));
}

void Deactivate(const ActivationSide& side)
{
    const HWND window = side.window;
    SendMessageW(window, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(side.other));
    if (side.appChange)
        SendActivateApp(FALSE, side.otherThread);
    bool hadFocus;
    {
        std::lock_guard guard(KernelLock());
        hadFocus = WindowTable::Instance().IsWithinLocked(WindowTable::Instance().focus, window);
    }
    if (hadFocus)
        SetFocus(nullptr);
}

void Activate(const ActivationSide& side, UINT state)
{
    if (side.appChange)
        SendActivateApp(TRUE, side.otherThread);
    SendMessageW(side.window, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(side.window, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(side.other));
}

// Asks the device to activate a window (of any process); false when refused.
bool SetActive(HWND window, HWND* previous)
{
    {
        std::lock_guard guard(KernelLock());
        *previous = WindowTable::Instance().active;
    }
    auto reply =
        DeviceConnection::Get().Call<cedev::SetForegroundWindowReply>(cedev::SetForegroundWindow{FromHwnd(window)});
    if (reply.error != 0) {
        SetLastError(reply.error);
        return false;
    }
    ApplyActivationChange(reply.activation);
    return true;
}

}  // namespace

// The process's own windows among those that lost and gained activation hear
// of it on their threads, the losing one first: WM_NCACTIVATE, WM_ACTIVATE
// and, when activation moves between threads, WM_ACTIVATEAPP. The other
// window of the pair is named in lParam only when it belongs to this process.
void ApplyActivationChange(const cedev::ActivationChange& change)
{
    if (!change.deactivated && !change.activated)
        return;
    std::shared_ptr<Window> lost, gained;
    {
        std::lock_guard guard(KernelLock());
        auto& table = WindowTable::Instance();
        lost = table.FindLocked(ToHwnd(change.deactivated));
        gained = table.FindLocked(ToHwnd(change.activated));
        if (lost && table.active == lost->handle)
            table.active = nullptr;
        if (gained)
            table.active = gained->handle;
    }
    // Thread ids are numbered per process: only two windows of this process
    // can share a thread.
    const bool sameThread = lost && gained && lost->threadId == gained->threadId;
    if (lost) {
        const ActivationSide side{lost->handle, gained ? gained->handle : nullptr,
                                  gained ? gained->threadId : change.activatedThread, !sameThread};
        RunOnWindowThread(lost, [side] {
            Deactivate(side);
            return 0;
        });
    }
    if (gained) {
        const ActivationSide side{gained->handle, lost ? lost->handle : nullptr,
                                  lost ? lost->threadId : change.deactivatedThread, !sameThread};
        RunOnWindowThread(gained, [side, state = change.state] {
            Activate(side, state);
            return 0;
        });
    }
}

}  // namespace ce

using namespace ce;

CE_API BOOL SetForegroundWindow(HWND window)
{
    if (!WindowTable::Instance().Find(window) && !DeviceConnection::IfConnected()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    HWND previous;
    return SetActive(window, &previous) ? TRUE : FALSE;
}

CE_API HWND GetForegroundWindow(void)
{
    auto reply = DeviceConnection::Get().Call<cedev::GetForegroundWindowReply>(cedev::GetForegroundWindow{});
    return ToHwnd(reply.window);
}

CE_API HWND SetActiveWindow(HWND window)
{
    if (!WindowTable::Instance().Find(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous = nullptr;
    return SetActive(window, &previous) ? previous : nullptr;
}

CE_API HWND GetActiveWindow(void)
{
    std::lock_guard guard(KernelLock());
    return WindowTable::Instance().active;
}

// A window that cannot be activated (WS_EX_NOACTIVATE), or a child of one,
// cannot take the focus. Focusing a window of another top-level window
// activates that one.
CE_API HWND SetFocus(HWND window)
{
    auto& table = WindowTable::Instance();
    if (window) {
        std::shared_ptr<Window> top;
        bool noActivate = false;
        {
            std::lock_guard guard(KernelLock());
            top = table.TopLevelLocked(table.FindLocked(window));
            noActivate = top && (top->exStyle & WS_EX_NOACTIVATE);
        }
        if (!top) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (noActivate)
            return nullptr;
        // A window that is not showing yet (a dialog during WM_INITDIALOG)
        // takes the focus without activation; showing it activates it, and
        // the focus it holds by then stays.
        HWND ignored;
        bool showing;
        {
            std::lock_guard guard(KernelLock());
            showing = table.ShowingLocked(*top);
        }
        if (showing && GetActiveWindow() != top->handle && !SetActive(top->handle, &ignored))
            return nullptr;
    }
    HWND previous;
    {
        std::lock_guard guard(KernelLock());
        previous = table.focus;
        if (previous == window)
            return previous;
        table.focus = window;
    }
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window)
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

CE_API HWND GetFocus(void)
{
    std::lock_guard guard(KernelLock());
    return WindowTable::Instance().focus;
}

CE_API HWND SetCapture(HWND window)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    HWND previous = table.capture;
    if (table.FindLocked(window))
        table.capture = window;
    return previous;
}

CE_API BOOL ReleaseCapture(void)
{
    std::lock_guard guard(KernelLock());
    WindowTable::Instance().capture = nullptr;
    return TRUE;
}

CE_API HWND GetCapture(void)
{
    std::lock_guard guard(KernelLock());
    return WindowTable::Instance().capture;
}
