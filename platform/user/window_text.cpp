// Window names: kept by the process for its own windows and by the device for
// every window, so FindWindowW compares them across processes and
// GetWindowTextW reads another process's title as the platform does, from
// the system's record rather than by sending a message.
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/errors.h>

#include <algorithm>

namespace ce {

namespace {

void TellDeviceName(HWND window, const std::u16string& text)
{
    DeviceConnection* device = DeviceConnection::IfConnected();
    if (!device)
        return;
    cedev::SetWindowText request{};
    request.window = FromHwnd(window);
    text.copy(request.windowName, cedev::kWindowNameChars - 1);
    device->Call<cedev::SetWindowTextReply>(request);
}

LRESULT SetText(HWND handle, LPCWSTR text)
{
    std::u16string value = text ? text : u"";
    bool topLevel;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return FALSE;
        window->text = value;
        topLevel = window->parent == nullptr;
    }
    if (topLevel)
        TellDeviceName(handle, value);
    return TRUE;
}

// Copies at most `capacity` - 1 characters and the terminator; answers the
// characters copied.
int CopyText(const std::u16string& text, LPWSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    const size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
    text.copy(buffer, count);
    buffer[count] = u'\0';
    return static_cast<int>(count);
}

std::u16string OwnText(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    return window ? window->text : std::u16string();
}

}  // namespace

cedev::WindowInfoReply WindowInfo(DeviceConnection& device, HWND window)
{
    return device.Call<cedev::WindowInfoReply>(cedev::WindowInfo{FromHwnd(window)});
}

LRESULT DefaultTextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return CopyText(OwnText(window), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    default:
        return static_cast<LRESULT>(OwnText(window).size());
    }
}

}  // namespace ce

using namespace ce;

CE_API BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!WindowTable::Instance().Find(window)) {
        SetLastError(IsWindow(window) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

CE_API int GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    if (!text || maxCount <= 0)
        return 0;
    if (WindowTable::Instance().Find(window))
        return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                             reinterpret_cast<LPARAM>(text)));
    text[0] = u'\0';
    DeviceConnection* device = window ? DeviceConnection::IfConnected() : nullptr;
    if (!device) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto reply = WindowInfo(*device, window);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return 0;
    }
    reply.windowName[cedev::kWindowNameChars - 1] = u'\0';
    return CopyText(reply.windowName, text, maxCount);
}

CE_API int GetWindowTextLengthW(HWND window)
{
    if (WindowTable::Instance().Find(window))
        return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    WCHAR text[cedev::kWindowNameChars];
    return GetWindowTextW(window, text, cedev::kWindowNameChars);
}

// Searches the top-level windows of every process on the device, topmost
// first; a null class matches any class and a null name any name.
CE_API HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    cedev::FindWindow request{};
    if (className)
        std::u16string(className).copy(request.className, cedev::kClassNameChars - 1);
    if (windowName) {
        std::u16string(windowName).copy(request.windowName, cedev::kWindowNameChars - 1);
        request.matchName = 1;
    }
    auto reply = DeviceConnection::Get().Call<cedev::FindWindowReply>(request);
    return ToHwnd(reply.window);
}
