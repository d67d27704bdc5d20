// Creating, destroying, placing and showing windows, and their longs.
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>

namespace ce {

namespace {

std::shared_ptr<Window> WindowOrError(HWND handle)
{
    auto window = WindowTable::Instance().Find(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

RECT InitialRect(int x, int y, int width, int height, bool child)
{
    DeviceConnection& device = DeviceConnection::Get();
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = child ? 0 : device.TaskbarHeight();
    }
    if (width == CW_USEDEFAULT) {
        width = device.ScreenWidth();
        height = device.ScreenHeight() - (child ? 0 : device.TaskbarHeight());
    }
    return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

std::shared_ptr<Window> RegisterWithDevice(const std::shared_ptr<const WindowClass>& cls, DWORD exStyle, DWORD style,
                                           const RECT& rect, HWND parent)
{
    cedev::CreateWindow request{};
    request.parent = FromHwnd(parent);
    request.style = style;
    request.exStyle = exStyle;
    request.threadId = GetCurrentThreadId();
    request.rect = {rect.left, rect.top, rect.right, rect.bottom};
    cls->name.copy(request.className, cedev::kClassNameChars - 1);
    std::vector<int> fds;
    auto reply = DeviceConnection::Get().Call<cedev::CreateWindowReply>(request, &fds);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    window->handle = ToHwnd(reply.window);
    window->queue = CurrentQueue();
    window->threadId = GetCurrentThreadId();
    window->windowClass = cls;
    window->parent = parent;
    window->proc = cls->info.lpfnWndProc;
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->rect = rect;
    if (!fds.empty())
        window->buffer = std::make_shared<MappedBuffer>(fds.front(), reply.bufferWidth, reply.bufferHeight);
    return window;
}

void TakeNewBuffer(Window& window, const cedev::SetWindowPosReply& reply, std::vector<int>& fds)
{
    if (!reply.newBuffer || fds.empty())
        return;
    std::lock_guard guard(KernelLock());
    if (window.buffer)
        window.retired.push_back(window.buffer);
    window.buffer = std::make_shared<MappedBuffer>(fds.front(), reply.bufferWidth, reply.bufferHeight);
    fds.clear();
}

// A child lives in its parent's buffer: moving or showing it is repainting the parent.
BOOL PlaceChild(Window& window, int x, int y, int cx, int cy, UINT flags)
{
    RECT before;
    {
        std::lock_guard guard(KernelLock());
        before = window.rect;
        if (!(flags & SWP_NOMOVE)) {
            window.rect = {x, y, x + window.Width(), y + window.Height()};
        }
        if (!(flags & SWP_NOSIZE)) {
            window.rect.right = window.rect.left + std::max(0, cx);
            window.rect.bottom = window.rect.top + std::max(0, cy);
        }
        if (flags & SWP_SHOWWINDOW)
            window.style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            window.style &= ~WS_VISIBLE;
    }
    InvalidateRect(window.parent, &before, TRUE);
    InvalidateRect(window.parent, &window.rect, TRUE);
    InvalidateRect(window.handle, nullptr, TRUE);
    return TRUE;
}

BOOL PlaceTopLevel(Window& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    cedev::SetWindowPos request{};
    request.window = FromHwnd(window.handle);
    request.insertAfter = static_cast<int64_t>(reinterpret_cast<intptr_t>(insertAfter));
    request.rect = {x, y, x + cx, y + cy};
    request.flags = flags;
    std::vector<int> fds;
    auto reply = DeviceConnection::Get().Call<cedev::SetWindowPosReply>(request, &fds);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return FALSE;
    }
    TakeNewBuffer(window, reply, fds);
    bool resized = false;
    bool shown = false;
    {
        std::lock_guard guard(KernelLock());
        if (!(flags & SWP_NOMOVE))
            window.rect = {x, y, x + window.Width(), y + window.Height()};
        if (!(flags & SWP_NOSIZE)) {
            resized = window.Width() != cx || window.Height() != cy;
            window.rect.right = window.rect.left + std::max(0, cx);
            window.rect.bottom = window.rect.top + std::max(0, cy);
        }
        shown = (flags & SWP_SHOWWINDOW) && !window.Visible();
        if (flags & SWP_SHOWWINDOW)
            window.style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            window.style &= ~WS_VISIBLE;
    }
    ApplyActivationChange(reply.activation);
    if (resized || shown)
        InvalidateRect(window.handle, nullptr, TRUE);
    if (resized)
        SendMessageW(window.handle, WM_SIZE, 0, MAKELPARAM(cx, cy));
    return TRUE;
}

void DestroyTree(const std::shared_ptr<Window>& window)
{
    SendMessageW(window->handle, WM_DESTROY, 0, 0);
    std::vector<std::shared_ptr<Window>> children;
    {
        std::lock_guard guard(KernelLock());
        children = WindowTable::Instance().ChildrenLocked(window->handle);
    }
    for (auto& child : children)
        DestroyTree(child);
    std::lock_guard guard(KernelLock());
    window->destroyed = true;
    window->queue->ForgetWindowLocked(window->handle);
    WindowTable::Instance().RemoveLocked(window->handle);
}

LONG_PTR* LongSlot(Window& window, int index)
{
    switch (index) {
    case GWL_USERDATA:
        return &window.userData;
    case GWL_ID:
        return &window.id;
    default:
        return nullptr;
    }
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto cls = FindWindowClass(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !WindowTable::Instance().Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A popup's owner does not make it a child: it stays a top-level window.
    HWND container = child ? parent : nullptr;
    auto window = RegisterWithDevice(cls, exStyle, style, InitialRect(x, y, width, height, child), container);
    if (!window)
        return nullptr;
    if (child)
        window->id = reinterpret_cast<LONG_PTR>(menu);
    {
        std::lock_guard guard(KernelLock());
        WindowTable::Instance().AddLocked(window);
    }
    CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    if (SendMessageW(window->handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window->handle);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(window->handle, SW_SHOW);
    return window->handle;
}

CE_API BOOL DestroyWindow(HWND handle)
{
    auto window = WindowOrError(handle);
    if (!window)
        return FALSE;
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Hidden first, so deactivation and focus loss come before WM_DESTROY.
    ShowWindow(handle, SW_HIDE);
    HWND focus;
    {
        std::lock_guard guard(KernelLock());
        focus = WindowTable::Instance().focus;
        if (!WindowTable::Instance().IsWithinLocked(focus, handle))
            focus = nullptr;
    }
    if (focus)
        SetFocus(nullptr);
    DestroyTree(window);
    auto reply = DeviceConnection::Get().Call<cedev::DestroyWindowReply>(cedev::DestroyWindow{FromHwnd(handle)});
    ApplyActivationChange(reply.activation);
    return TRUE;
}

CE_API BOOL IsWindow(HWND window)
{
    return WindowTable::Instance().Find(window) ? TRUE : FALSE;
}

CE_API BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto window = WindowOrError(handle);
    if (!window)
        return FALSE;
    if (window->parent)
        return PlaceChild(*window, x, y, cx, cy, flags);
    return PlaceTopLevel(*window, insertAfter, x, y, cx, cy, flags);
}

// The repaint flag is ignored as on the platform: the window is repainted
// through its queue.
CE_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

CE_API BOOL ShowWindow(HWND handle, int command)
{
    auto window = WindowOrError(handle);
    if (!window)
        return FALSE;
    bool wasVisible;
    {
        std::lock_guard guard(KernelLock());
        wasVisible = window->Visible();
    }
    const bool show = command != SW_HIDE;
    const bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (show == wasVisible && !activate)
        return wasVisible;
    if (show != wasVisible)
        SendMessageW(handle, WM_SHOWWINDOW, show, 0);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (!activate)
        flags |= SWP_NOACTIVATE;
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, flags);
    return wasVisible ? TRUE : FALSE;
}

CE_API BOOL IsWindowVisible(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    return window && WindowTable::Instance().ShowingLocked(*window) ? TRUE : FALSE;
}

CE_API BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT origin = WindowTable::Instance().ScreenOriginLocked(*window);
    *rect = {origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
    return TRUE;
}

// Windows here have no frame or caption drawn by the system: the client
// area is the whole window.
CE_API BOOL GetClientRect(HWND handle, LPRECT rect)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {0, 0, window->Width(), window->Height()};
    return TRUE;
}

CE_API BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    RECT r;
    if (!point || !GetWindowRect(handle, &r))
        return FALSE;
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

CE_API BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    RECT r;
    if (!point || !GetWindowRect(handle, &r))
        return FALSE;
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

CE_API HWND GetParent(HWND handle)
{
    auto window = WindowOrError(handle);
    return window ? window->parent : nullptr;
}

CE_API LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    if (LONG_PTR* slot = LongSlot(*window, index)) {
        old = *slot;
        *slot = value;
    } else if (index == GWL_WNDPROC) {
        old = reinterpret_cast<LONG_PTR>(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWL_STYLE) {
        old = window->style;
        window->style = static_cast<DWORD>(value);
    } else if (index == GWL_EXSTYLE) {
        old = window->exStyle;
        window->exStyle = static_cast<DWORD>(value);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return old;
}

CE_API LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (LONG_PTR* slot = LongSlot(*window, index))
        return *slot;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWL_STYLE:
        return window->style;
    case GWL_EXSTYLE:
        return window->exStyle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

CE_API LONG SetWindowLongW(HWND window, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

CE_API LONG GetWindowLongW(HWND window, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

// Searches the top-level windows of every process on the device; window
// titles are not kept, so only the class is compared.
CE_API HWND FindWindowW(LPCWSTR className, LPCWSTR)
{
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    cedev::FindWindow request{};
    std::u16string(className).copy(request.className, cedev::kClassNameChars - 1);
    auto reply = DeviceConnection::Get().Call<cedev::FindWindowReply>(request);
    return ToHwnd(reply.window);
}

CE_API DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    auto window = WindowTable::Instance().Find(handle);
    if (!window)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return window->threadId;
}
