// Creating, destroying, placing and showing windows, and their longs.
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <optional>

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

std::shared_ptr<Window> RegisterWithDevice(const std::shared_ptr<const WindowClass>& cls, LPCWSTR name, DWORD exStyle,
                                           DWORD style, const RECT& rect, HWND parent)
{
    cedev::CreateWindow request{};
    request.parent = FromHwnd(parent);
    request.style = style;
    request.exStyle = exStyle;
    request.threadId = GetCurrentThreadId();
    request.rect = {rect.left, rect.top, rect.right, rect.bottom};
    cls->name.copy(request.className, cedev::kClassNameChars - 1);
    const std::u16string text = name ? name : u"";
    text.copy(request.windowName, cedev::kWindowNameChars - 1);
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
    window->text = text;
    window->frameDirty = true;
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
// Applies a placement to the process's record of the window; answers whether
// it became visible or changed size.
void PlaceLocally(Window& window, const WINDOWPOS& pos, bool& shown, bool& resized)
{
    std::lock_guard guard(KernelLock());
    if (!(pos.flags & SWP_NOMOVE))
        window.rect = {pos.x, pos.y, pos.x + window.Width(), pos.y + window.Height()};
    resized = false;
    if (!(pos.flags & SWP_NOSIZE)) {
        resized = window.Width() != std::max(0, pos.cx) || window.Height() != std::max(0, pos.cy);
        window.rect.right = window.rect.left + std::max(0, pos.cx);
        window.rect.bottom = window.rect.top + std::max(0, pos.cy);
    }
    shown = (pos.flags & SWP_SHOWWINDOW) && !window.Visible();
    if (shown || resized || (pos.flags & SWP_FRAMECHANGED) || (window.parent && !(pos.flags & SWP_NOMOVE)))
        window.frameDirty = true;
    if (pos.flags & SWP_SHOWWINDOW)
        window.style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
}

RECT RectOf(const Window& window)
{
    std::lock_guard guard(KernelLock());
    return window.rect;
}

// The platform adds SWP_NOMOVE and SWP_NOSIZE for what stays as it is, so
// that the default handling of WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE
// only for a real change.
UINT WithUnchanged(UINT flags, const RECT& before, int x, int y, int cx, int cy)
{
    if (before.left == x && before.top == y)
        flags |= SWP_NOMOVE;
    if (before.right - before.left == cx && before.bottom - before.top == cy)
        flags |= SWP_NOSIZE;
    return flags;
}

BOOL PlaceChild(Window& window, const WINDOWPOS& pos)
{
    const RECT before = RectOf(window);
    bool shown, resized;
    PlaceLocally(window, pos, shown, resized);
    if (!(pos.flags & SWP_NOZORDER)) {
        std::lock_guard guard(KernelLock());
        WindowTable::Instance().ReorderChildLocked(window, pos.hwndInsertAfter);
    }
    const RECT after = RectOf(window);
    InvalidateRect(window.parent, &before, TRUE);
    InvalidateRect(window.parent, &after, TRUE);
    if (!(pos.flags & SWP_HIDEWINDOW))
        InvalidateRect(window.handle, nullptr, TRUE);
    return TRUE;
}

BOOL PlaceTopLevel(Window& window, const WINDOWPOS& pos, cedev::ActivationChange& activation)
{
    cedev::SetWindowPos request{};
    request.window = FromHwnd(window.handle);
    request.insertAfter = static_cast<int64_t>(reinterpret_cast<intptr_t>(pos.hwndInsertAfter));
    request.rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    request.flags = pos.flags;
    std::vector<int> fds;
    auto reply = DeviceConnection::Get().Call<cedev::SetWindowPosReply>(request, &fds);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return FALSE;
    }
    TakeNewBuffer(window, reply, fds);
    bool shown, resized;
    PlaceLocally(window, pos, shown, resized);
    activation = reply.activation;
    if (resized || shown || (pos.flags & SWP_FRAMECHANGED))
        InvalidateRect(window.handle, nullptr, TRUE);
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

// Whether a handle that is not this process's names a window of another
// process, and what the device knows of it.
std::optional<cedev::WindowInfoReply> ForeignWindow(HWND handle)
{
    DeviceConnection* device = handle ? DeviceConnection::IfConnected() : nullptr;
    if (!device)
        return std::nullopt;
    auto reply = WindowInfo(*device, handle);
    if (reply.error != 0)
        return std::nullopt;
    return reply;
}

// The screen position of a window's client (0, 0); another process's
// top-level window is known by its rectangle alone.
bool ClientOrigin(HWND handle, POINT& origin)
{
    {
        std::lock_guard guard(KernelLock());
        if (auto window = WindowTable::Instance().FindLocked(handle)) {
            origin = WindowTable::Instance().ScreenOriginLocked(*window);
            return true;
        }
    }
    RECT r;
    if (!GetWindowRect(handle, &r))
        return false;
    origin = {r.left, r.top};
    return true;
}

// The owner of a popup is the top-level window that holds the window named
// as its parent. An owner in another process is not kept.
HWND OwnerFor(HWND parent)
{
    auto& table = WindowTable::Instance();
    auto top = table.TopLevelLocked(table.FindLocked(parent));
    return top ? top->handle : nullptr;
}

// Once created, a window hears its size and then where its client area lies,
// before it is shown.
void SendInitialPlacement(HWND handle)
{
    RECT client{};
    POINT origin{};
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        client = window->ClientRect();
        origin = window->ClientPlacement();
    }
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// A hidden child that held the focus, or held a window that has it, hands
// the focus to its parent; a top-level window loses it with activation.
void HandFocusToParent(HWND handle)
{
    HWND parent = nullptr;
    {
        std::lock_guard guard(KernelLock());
        auto& table = WindowTable::Instance();
        auto window = table.FindLocked(handle);
        if (window && window->parent && table.IsWithinLocked(table.focus, handle))
            parent = window->parent;
    }
    if (parent)
        SetFocus(parent);
}

// Owned popups go before their owner; those of other threads are left
// without an owner, as no thread may destroy another's windows.
void DestroyOwned(HWND owner)
{
    for (;;) {
        std::shared_ptr<Window> next;
        {
            std::lock_guard guard(KernelLock());
            for (auto& owned : WindowTable::Instance().OwnedLocked(owner)) {
                if (owned->threadId == GetCurrentThreadId() && !owned->destroyed) {
                    next = owned;
                    break;
                }
                owned->owner = nullptr;
            }
        }
        if (!next)
            return;
        if (!DestroyWindow(next->handle)) {
            std::lock_guard guard(KernelLock());
            next->owner = nullptr;
        }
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
    auto window = RegisterWithDevice(cls, windowName, exStyle, style, InitialRect(x, y, width, height, child), container);
    if (!window)
        return nullptr;
    if (child)
        window->id = reinterpret_cast<LONG_PTR>(menu);
    window->extra.assign(static_cast<size_t>(std::max(0, cls->info.cbWndExtra)), 0);
    {
        std::lock_guard guard(KernelLock());
        if (!child)
            window->owner = OwnerFor(parent);
        WindowTable::Instance().AddLocked(window);
    }
    CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    if (SendMessageW(window->handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window->handle);
        return nullptr;
    }
    SendInitialPlacement(window->handle);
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
    DestroyOwned(handle);
    DestroyTree(window);
    auto reply = DeviceConnection::Get().Call<cedev::DestroyWindowReply>(cedev::DestroyWindow{FromHwnd(handle)});
    ApplyActivationChange(reply.activation);
    return TRUE;
}

CE_API BOOL IsWindow(HWND window)
{
    if (WindowTable::Instance().Find(window))
        return TRUE;
    return ForeignWindow(window) ? TRUE : FALSE;
}

// The window's procedure hears of the placement before (and may change it)
// and after. Showing activates within the placement, before
// WM_WINDOWPOSCHANGED; hiding hands activation on only once the window is
// hidden, after it.
CE_API BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto window = WindowOrError(handle);
    if (!window)
        return FALSE;
    const RECT before = RectOf(*window);
    WINDOWPOS pos{handle, insertAfter, x, y, cx, cy, WithUnchanged(flags, before, x, y, cx, cy)};
    SendMessageW(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    cedev::ActivationChange activation{};
    if (!(window->parent ? PlaceChild(*window, pos) : PlaceTopLevel(*window, pos, activation)))
        return FALSE;
    const bool hiding = (pos.flags & SWP_HIDEWINDOW) != 0;
    if (!hiding)
        ApplyActivationChange(activation);
    const RECT after = RectOf(*window);
    WINDOWPOS done{handle, pos.hwndInsertAfter, after.left, after.top, after.right - after.left,
                   after.bottom - after.top, 0};
    done.flags = WithUnchanged(pos.flags & ~(SWP_NOMOVE | SWP_NOSIZE), before, done.x, done.y, done.cx, done.cy);
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    if (hiding)
        ApplyActivationChange(activation);
    return TRUE;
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
    if (!show)
        HandFocusToParent(handle);
    return wasVisible ? TRUE : FALSE;
}

CE_API BOOL IsWindowVisible(HWND handle)
{
    {
        std::lock_guard guard(KernelLock());
        if (auto window = WindowTable::Instance().FindLocked(handle))
            return WindowTable::Instance().ShowingLocked(*window) ? TRUE : FALSE;
    }
    auto foreign = ForeignWindow(handle);
    return foreign && foreign->visible ? TRUE : FALSE;
}

// Another process's child window keeps its geometry in that process; only a
// top-level window's rectangle is known across processes.
CE_API BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard guard(KernelLock());
        if (auto window = WindowTable::Instance().FindLocked(handle)) {
            POINT origin = WindowTable::Instance().WindowOriginLocked(*window);
            *rect = {origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
            return TRUE;
        }
    }
    auto foreign = ForeignWindow(handle);
    if (!foreign || !foreign->topLevel) {
        SetLastError(foreign ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {foreign->rect.left, foreign->rect.top, foreign->rect.right, foreign->rect.bottom};
    return TRUE;
}

// The client area is the window within its frame and scroll bars.
CE_API BOOL GetClientRect(HWND handle, LPRECT rect)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = window->ClientRect();
    return TRUE;
}

CE_API BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    POINT origin;
    if (!point || !ClientOrigin(handle, origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

CE_API BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    POINT origin;
    if (!point || !ClientOrigin(handle, origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null window stands for the screen. Answers the horizontal offset in the
// low word and the vertical one in the high word.
CE_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    if ((from && !ClientOrigin(from, a)) || (to && !ClientOrigin(to, b)))
        return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

CE_API DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    if (auto window = WindowTable::Instance().Find(handle)) {
        if (processId)
            *processId = GetCurrentProcessId();
        return window->threadId;
    }
    auto foreign = ForeignWindow(handle);
    if (!foreign) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId)
        *processId = static_cast<DWORD>(foreign->processId);
    return foreign->threadId;
}
