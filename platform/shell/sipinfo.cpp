// SHSipInfo: where the visible desktop is. The soft input panel of this
// device never shows, so the visible desktop is the screen below the taskbar.
#include "user/device_connection.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/shell.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The platform's 32-bit record is 48 bytes; callers built for it pass 48.
constexpr DWORD kPlatformRecordSize = 48;

bool SizeAccepted(DWORD size)
{
    return size == kPlatformRecordSize || size == sizeof(SIPINFO);
}

}  // namespace

CE_API BOOL SHSipInfo(UINT action, UINT, PVOID info, UINT)
{
    auto* record = static_cast<SIPINFO*>(info);
    if (action != SPI_GETSIPINFO || !record || !SizeAccepted(record->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ce::DeviceConnection& device = ce::DeviceConnection::Get();
    SIPINFO filled{};
    filled.cbSize = record->cbSize;
    filled.fdwFlags = SIPF_OFF;
    filled.rcVisibleDesktop = {0, device.TaskbarHeight(), device.ScreenWidth(), device.ScreenHeight()};
    filled.rcSipRect = {0, device.ScreenHeight(), device.ScreenWidth(), device.ScreenHeight()};
    // Only the fields the caller's record holds are written.
    std::memcpy(record, &filled, std::min<size_t>(record->cbSize, offsetof(SIPINFO, pvImData)));
    return TRUE;
}
