// The options dialog of the calendar and the clock: the module's
// IDD_CLOCK_OPTIONS, which edits a copy of the settings and writes it to the
// "Data" key only on OK.
#include "ClockResources.h"
#include "ClockSettings.h"

#include <ce/ce.h>

namespace {

constexpr UINT kDayNames[] = {IDS_SUNDAY, IDS_MONDAY};  // by the value kept
constexpr int kDayNameChars = 32;

void FillDays(HWND dialog, INT firstDay)
{
    HWND days = GetDlgItem(dialog, IDC_FIRST_DAY);
    for (UINT id : kDayNames) {
        WCHAR name[kDayNameChars] = {};
        LoadStringW(ClockModule(), id, name, kDayNameChars);
        SendMessageW(days, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessageW(days, CB_SETCURSEL, static_cast<WPARAM>(firstDay), 0);
}

void Show(HWND dialog, const ClockSettings& settings)
{
    CheckDlgButton(dialog, IDC_USE_24_HOUR, settings.use24Hour ? BST_CHECKED : BST_UNCHECKED);
    FillDays(dialog, settings.firstDay);
}

void Take(HWND dialog, ClockSettings& settings)
{
    settings.use24Hour = IsDlgButtonChecked(dialog, IDC_USE_24_HOUR) == BST_CHECKED;
    const LRESULT day = SendDlgItemMessageW(dialog, IDC_FIRST_DAY, CB_GETCURSEL, 0, 0);
    if (day != CB_ERR)
        settings.firstDay = static_cast<INT>(day);
}

// lParam of WM_INITDIALOG is the settings the dialog edits; Enter and the
// OK button take the controls' values into them, Escape and Cancel do not.
INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Show(dialog, *reinterpret_cast<const ClockSettings*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            Take(dialog, *reinterpret_cast<ClockSettings*>(GetWindowLongPtrW(dialog, DWLP_USER)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

INT WINAPI ShowClockOptions(HWND parent, HKEY dataKey)
{
    ClockSettings settings = ClockSettings::Read(dataKey);
    const INT_PTR answer = DialogBoxParamW(ClockModule(), MAKEINTRESOURCEW(IDD_CLOCK_OPTIONS), parent,
                                           OptionsProcedure, reinterpret_cast<LPARAM>(&settings));
    if (answer != IDOK)
        return 0;
    settings.Write(dataKey);
    return 1;
}
