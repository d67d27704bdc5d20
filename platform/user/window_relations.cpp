// How windows stand to each other: parents and children in z-order, owners
// of popups, and whether a window takes input.
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>

namespace ce {

namespace {

// A sibling of `window` by its place among its parent's children; top-level
// windows are ordered by the device, which no process sees whole, so they
// answer no siblings here.
HWND SiblingLocked(const Window& window, UINT relation)
{
    auto& table = WindowTable::Instance();
    auto parent = table.FindLocked(window.parent);
    if (!parent || parent->children.empty())
        return nullptr;
    const auto& order = parent->children;
    auto at = std::find(order.begin(), order.end(), window.handle);
    switch (relation) {
    case GW_HWNDFIRST:
        return order.front();
    case GW_HWNDLAST:
        return order.back();
    case GW_HWNDNEXT:
        return at == order.end() || at + 1 == order.end() ? nullptr : *(at + 1);
    default:  // GW_HWNDPREV
        return at == order.begin() || at == order.end() ? nullptr : *(at - 1);
    }
}

// The window's parent if it is a child, else its owner.
HWND ParentOrOwnerLocked(const Window& window)
{
    return window.parent ? window.parent : window.owner;
}

}  // namespace

}  // namespace ce

using namespace ce;

// A child answers its parent; a popup answers its owner; any other top-level
// window answers null.
CE_API HWND GetParent(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->parent)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

CE_API HWND GetWindow(HWND handle, UINT relation)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    switch (relation) {
    case GW_CHILD:
        return window->children.empty() ? nullptr : window->children.front();
    case GW_OWNER:
        return window->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
        return SiblingLocked(*window, relation);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// The device's desktop is drawn by the device itself and is no window of any
// process, so GA_PARENT of a top-level window answers null.
CE_API HWND GetAncestor(HWND handle, UINT flags)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    auto window = table.FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    switch (flags) {
    case GA_PARENT:
        return window->parent;
    case GA_ROOT:
        return table.TopLevelLocked(window)->handle;
    case GA_ROOTOWNER: {
        auto root = table.TopLevelLocked(window);
        while (auto owner = table.FindLocked(ParentOrOwnerLocked(*root)))
            root = table.TopLevelLocked(owner);
        return root->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Children only: an owned popup is not a child of its owner.
CE_API BOOL IsChild(HWND parent, HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    auto window = table.FindLocked(handle);
    return window && window->parent && table.IsWithinLocked(window->parent, parent) ? TRUE : FALSE;
}

CE_API BOOL IsWindowEnabled(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return window->Enabled() ? TRUE : FALSE;
}

// A window being disabled gives up the focus if it or a child of it holds
// it, and then hears WM_ENABLE; one being enabled hears WM_ENABLE. Nothing is
// sent when the state stays. Answers whether it was disabled before.
CE_API BOOL EnableWindow(HWND handle, BOOL enable)
{
    bool wasEnabled;
    bool hadFocus = false;
    {
        std::lock_guard guard(KernelLock());
        auto& table = WindowTable::Instance();
        auto window = table.FindLocked(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasEnabled = window->Enabled();
        if (wasEnabled == (enable != FALSE))
            return wasEnabled ? FALSE : TRUE;
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            hadFocus = table.IsWithinLocked(table.focus, handle);
        }
    }
    if (hadFocus)
        SetFocus(nullptr);
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasEnabled ? FALSE : TRUE;
}
