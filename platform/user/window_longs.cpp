// Window and class longs: the named ones at negative indexes and the extra
// bytes (cbWndExtra, cbClsExtra) at non-negative byte offsets. A change of
// style is announced to the window before and after, as the platform does.
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <cstring>

namespace ce {

namespace {

LONG_PTR* NamedSlot(Window& window, int index)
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

// Reads or writes `size` bytes of extra memory at `offset`; false (with
// ERROR_INVALID_INDEX) when they do not lie wholly inside it.
bool ExtraBytes(std::vector<BYTE>& extra, int offset, size_t size, LONG_PTR* read, const LONG_PTR* write)
{
    if (offset < 0 || static_cast<size_t>(offset) + size > extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    BYTE* at = extra.data() + offset;
    if (read) {
        if (size == sizeof(LONG)) {
            LONG value;
            std::memcpy(&value, at, size);
            *read = value;
        } else {
            std::memcpy(read, at, size);
        }
    }
    if (write) {
        if (size == sizeof(LONG)) {
            const LONG value = static_cast<LONG>(*write);
            std::memcpy(at, &value, size);
        } else {
            std::memcpy(at, write, size);
        }
    }
    return true;
}

struct LongAccess {
    int index;
    size_t size;              // sizeof(LONG) or sizeof(LONG_PTR): the extra bytes read or written
    const LONG_PTR* write;    // null to read only
};

// Under KernelLock: the old value of a long, and the new one stored.
bool AccessLocked(Window& window, const LongAccess& access, LONG_PTR& old)
{
    old = 0;
    if (access.index >= 0)
        return ExtraBytes(window.extra, access.index, access.size, &old, access.write);
    if (LONG_PTR* slot = NamedSlot(window, access.index)) {
        old = *slot;
        if (access.write)
            *slot = *access.write;
        return true;
    }
    if (access.index == GWL_WNDPROC) {
        old = reinterpret_cast<LONG_PTR>(window.proc);
        if (access.write)
            window.proc = reinterpret_cast<WNDPROC>(*access.write);
        return true;
    }
    if (access.index == GWL_STYLE || access.index == GWL_EXSTYLE) {
        DWORD& style = access.index == GWL_STYLE ? window.style : window.exStyle;
        old = style;
        if (access.write)
            style = static_cast<DWORD>(*access.write);
        return true;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

LONG_PTR AccessLong(HWND handle, const LongAccess& access)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old;
    if (!AccessLocked(*window, access, old))
        return 0;
    if (access.write)
        SetLastError(ERROR_SUCCESS);
    return old;
}

// The device acts on some extended styles of a top-level window (its
// activation, its ok button in the taskbar), so it hears of each change.
void TellDeviceExStyle(HWND handle, DWORD exStyle)
{
    DeviceConnection* device = DeviceConnection::IfConnected();
    auto window = WindowTable::Instance().Find(handle);
    if (!device || !window || window->parent)
        return;
    device->Call<cedev::SetExStyleReply>(cedev::SetExStyle{FromHwnd(handle), exStyle, 0});
}

// WM_STYLECHANGING may change the proposed style; WM_STYLECHANGED follows
// once it is stored. Both are sent even when the value stays the same.
LONG_PTR ChangeStyle(HWND handle, int index, LONG_PTR value)
{
    STYLESTRUCT change{static_cast<DWORD>(AccessLong(handle, {index, sizeof(LONG), nullptr})),
                       static_cast<DWORD>(value)};
    if (!IsWindow(handle))
        return 0;
    SendMessageW(handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    const LONG_PTR stored = change.styleNew;
    const LONG_PTR old = AccessLong(handle, {index, sizeof(LONG), &stored});
    change.styleOld = static_cast<DWORD>(old);
    if (index == GWL_EXSTYLE && change.styleOld != change.styleNew)
        TellDeviceExStyle(handle, change.styleNew);
    SendMessageW(handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    SetLastError(ERROR_SUCCESS);
    return old;
}

LONG_PTR SetLong(HWND handle, int index, LONG_PTR value, size_t size)
{
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return ChangeStyle(handle, index, value);
    return AccessLong(handle, {index, size, &value});
}

LONG_PTR AccessClassLong(HWND handle, int index, size_t size, const LONG_PTR* write)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    if (!ExtraBytes(window->windowClass->extra, index, size, &old, write))
        return 0;
    if (write)
        SetLastError(ERROR_SUCCESS);
    return old;
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    return SetLong(handle, index, value, sizeof(LONG_PTR));
}

CE_API LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    return AccessLong(handle, {index, sizeof(LONG_PTR), nullptr});
}

CE_API LONG SetWindowLongW(HWND handle, int index, LONG value)
{
    return static_cast<LONG>(SetLong(handle, index, value, sizeof(LONG)));
}

CE_API LONG GetWindowLongW(HWND handle, int index)
{
    return static_cast<LONG>(AccessLong(handle, {index, sizeof(LONG), nullptr}));
}

CE_API ULONG_PTR GetClassLongPtrW(HWND handle, int index)
{
    return static_cast<ULONG_PTR>(AccessClassLong(handle, index, sizeof(LONG_PTR), nullptr));
}

CE_API ULONG_PTR SetClassLongPtrW(HWND handle, int index, LONG_PTR value)
{
    return static_cast<ULONG_PTR>(AccessClassLong(handle, index, sizeof(LONG_PTR), &value));
}

CE_API DWORD GetClassLongW(HWND handle, int index)
{
    return static_cast<DWORD>(AccessClassLong(handle, index, sizeof(LONG), nullptr));
}

CE_API DWORD SetClassLongW(HWND handle, int index, LONG value)
{
    const LONG_PTR wide = value;
    return static_cast<DWORD>(AccessClassLong(handle, index, sizeof(LONG), &wide));
}

CE_API int GetClassNameW(HWND handle, LPWSTR className, int maxCount)
{
    std::u16string name;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        name = window->windowClass->name;
    }
    if (!className || maxCount <= 0)
        return 0;
    const size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    name.copy(className, count);
    className[count] = u'\0';
    return static_cast<int>(count);
}
