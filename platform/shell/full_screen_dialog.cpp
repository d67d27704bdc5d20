// SHInitDialog and SHDoneButton. The ok button is the window's
// WS_EX_CAPTIONOKBTN, which the device hears of like any change of extended
// style; the taskbar shows it while the window is active.
#include "shell/full_screen_dialog.h"

#include "protocol/protocol.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

namespace ce {

namespace {

constexpr DWORD kSizingFlags = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;

void PlaceDialog(HWND dialog, DWORD flags)
{
    RECT area;
    if (ShellDialogArea(flags, area))
        MoveWindow(dialog, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

bool RememberSizing(HWND dialog, DWORD flags)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(dialog);
    if (!window)
        return false;
    window->shellSizing = flags & kSizingFlags;
    return true;
}

DWORD SizingOf(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    return window ? window->shellSizing : 0;
}

}  // namespace

// The input panel never shows on this device, so SHIDIF_SIZEDLG, which
// sizes the dialog above it, gives the same place as SHIDIF_SIZEDLGFULLSCREEN:
// below the taskbar and above the soft-key band, where the menu bar goes.
bool ShellDialogArea(DWORD flags, RECT& area)
{
    if (!(flags & kSizingFlags))
        return false;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int bottom = (flags & SHIDIF_FULLSCREENNOMENUBAR) ? height
                                                            : height - cedev::SoftKeyBandHeight(width, height);
    area = {0, cedev::TaskbarHeight(width, height), width, bottom};
    return true;
}

void FollowScreen(HWND window)
{
    if (const DWORD sizing = SizingOf(window))
        PlaceDialog(window, sizing);
}

}  // namespace ce

using namespace ce;

// A child dialog, such as a page of a property sheet, stays where its parent
// put it (the sheet sizes its pages) and makes no menu bar of its own; its
// ok button is its top-level window's.
CE_API BOOL SHInitDialog(PSHINITDLGINFO info)
{
    if (!info || !IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD flags = (info->dwMask & SHIDIM_FLAGS) ? info->dwFlags : 0;
    const bool child = (GetWindowLongW(info->hDlg, GWL_STYLE) & WS_CHILD) != 0;
    if (flags & SHIDIF_DONEBUTTON)
        SHDoneButton(child ? GetAncestor(info->hDlg, GA_ROOT) : info->hDlg, SHDB_SHOW);
    if (child)
        return TRUE;
    if (!RememberSizing(info->hDlg, flags))
        return FALSE;
    PlaceDialog(info->hDlg, flags);
    if (flags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        bar.hwndParent = info->hDlg;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        return SHCreateMenuBar(&bar);
    }
    return TRUE;
}

// SHDB_SHOWCANCEL asks for the caption's cancel button, which this taskbar
// does not have: it is refused with ERROR_NOT_SUPPORTED.
CE_API BOOL SHDoneButton(HWND requester, DWORD state)
{
    if (!IsWindow(requester) || (state != SHDB_SHOW && state != SHDB_HIDE && state != SHDB_SHOWCANCEL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (state == SHDB_SHOWCANCEL) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(requester, GWL_EXSTYLE));
    const DWORD wanted = state == SHDB_SHOW ? (exStyle | WS_EX_CAPTIONOKBTN) : (exStyle & ~DWORD{WS_EX_CAPTIONOKBTN});
    if (wanted != exStyle)
        SetWindowLongW(requester, GWL_EXSTYLE, static_cast<LONG>(wanted));
    return TRUE;
}
