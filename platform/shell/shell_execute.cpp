// ShellExecuteEx: a device program starts as a new process of the device.
// The device server starts it, so that it belongs to the device's process
// table; libce finds the file first, with the case rules of every device path.
#include "kernel/device_paths.h"
#include "user/device_connection.h"
#include "user/process_object.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/shell.h>

namespace {

bool IsOpenVerb(LPCWSTR verb)
{
    return !verb || !*verb || ce::EqualsIgnoreCase(verb, u"open");
}

}  // namespace

CE_API BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW) || !info->lpFile || !IsOpenVerb(info->lpVerb)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    auto file = ce::ResolveDevicePath(info->lpFile, true);
    auto devicePath = file ? ce::DevicePathOf(*file) : std::nullopt;
    const std::u16string_view parameters = info->lpParameters ? info->lpParameters : u"";
    if (!devicePath || devicePath->size() >= cedev::kDevicePathChars || parameters.size() >= cedev::kParameterChars) {
        if (devicePath)
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;  // the resolver set the reason
    }
    cedev::StartProcess request{};
    devicePath->copy(request.path, cedev::kDevicePathChars - 1);
    parameters.copy(request.parameters, cedev::kParameterChars - 1);
    auto reply = ce::DeviceConnection::Get().Call<cedev::StartProcessReply>(request);
    if (reply.error) {
        SetLastError(reply.error);
        return FALSE;
    }
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(33));
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = ce::OpenDeviceProcess(static_cast<DWORD>(reply.pid));
    return TRUE;
}
