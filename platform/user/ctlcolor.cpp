// The colours a control draws with: its parent chooses them by answering a
// WM_CTLCOLOR* message; a parent that leaves it to DefWindowProc gets the
// system's colours for that kind of control.
#include "user/user_internal.h"

#include <ce/gdi.h>

namespace ce {

namespace {

struct ControlColours {
    UINT message;
    int background;  // COLOR_* of the brush and the text background
    int text;        // COLOR_* of the text
};

// Edit fields and lists stand on the window colour; statics, buttons,
// dialogs and message boxes on the static colour; scroll bars on their own.
constexpr ControlColours kDefaults[] = {
    {WM_CTLCOLORMSGBOX, COLOR_STATIC, COLOR_STATICTEXT},
    {WM_CTLCOLOREDIT, COLOR_WINDOW, COLOR_WINDOWTEXT},
    {WM_CTLCOLORLISTBOX, COLOR_WINDOW, COLOR_WINDOWTEXT},
    {WM_CTLCOLORBTN, COLOR_STATIC, COLOR_STATICTEXT},
    {WM_CTLCOLORDLG, COLOR_STATIC, COLOR_STATICTEXT},
    {WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR, COLOR_WINDOWTEXT},
    {WM_CTLCOLORSTATIC, COLOR_STATIC, COLOR_STATICTEXT},
};

}  // namespace

HBRUSH DefaultControlColours(HDC dc, UINT message)
{
    for (const ControlColours& colours : kDefaults) {
        if (colours.message != message)
            continue;
        if (dc) {
            SetTextColor(dc, GetSysColor(colours.text));
            SetBkColor(dc, GetSysColor(colours.background));
        }
        return GetSysColorBrush(colours.background);
    }
    return nullptr;
}

// The parent of a control is asked first (its owner for a popup, such as a
// combo box's list); a parent that answers no brush leaves the system's.
HBRUSH ControlBrush(HWND control, HDC dc, UINT message)
{
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    return brush ? brush : DefaultControlColours(dc, message);
}

}  // namespace ce
