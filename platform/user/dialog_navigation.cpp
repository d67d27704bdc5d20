// Moving about a dialog by keys: Tab and Shift+Tab through the tab stops,
// arrows within a group, Enter and the action key to the default button,
// Escape to Cancel. A control keeps the keys it asks for through
// WM_GETDLGCODE.
#include "protocol/protocol.h"
#include "user/dialog_manager.h"

#include <ce/controls.h>

#include <vector>

namespace ce {

namespace {

// The dialog's controls in the order of their creation.
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

// The control's own style decides, so that a dialog that is not showing
// yet (during WM_INITDIALOG) has tab stops.
bool CanTakeFocus(HWND control)
{
    return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control)
            return static_cast<int>(i);
    return -1;
}

// The first control from `start` (exclusive) one way round [first, end)
// that `fits`; wraps round to `start` itself.
template <typename Fits>
HWND Cycle(const std::vector<HWND>& controls, int first, int end, int start, bool previous, Fits fits)
{
    const int n = end - first;
    for (int step = 1; step <= n; ++step) {
        const int offset = ((start - first) + (previous ? -step : step)) % n;
        HWND candidate = controls[static_cast<size_t>(first + (offset + n) % n)];
        if (fits(candidate))
            return candidate;
    }
    return nullptr;
}

bool IsPushButton(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Makes `button` the one push button drawn as the default (null: none).
void ShowAsDefault(HWND dialog, HWND button)
{
    for (HWND control : Controls(dialog)) {
        const UINT code = DialogCode(control);
        if (control != button && (code & DLGC_DEFPUSHBUTTON))
            SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (button && (DialogCode(button) & DLGC_UNDEFPUSHBUTTON))
        SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

HWND DefaultButton(HWND dialog)
{
    auto state = FindDialogState(dialog);
    return state && state->defaultId ? GetDlgItem(dialog, state->defaultId) : nullptr;
}

HWND FocusIn(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? focus : nullptr;
}

// An arrow moves within the group; an automatic radio button that gets the
// focus this way is checked as well.
void MoveInGroup(HWND dialog, HWND from, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, from, previous);
    if (!next || next == from)
        return;
    SetDialogFocus(dialog, next);
    if ((StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && (DialogCode(next) & DLGC_RADIOBUTTON))
        SendMessageW(next, BM_CLICK, 0, 0);
}

// A disabled button of that id takes no command.
void Command(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Enter presses the push button that has the focus, else the default
// button, else IDOK.
void PressDefault(HWND dialog)
{
    HWND focus = FocusIn(dialog);
    if (focus && IsPushButton(DialogCode(focus))) {
        Command(dialog, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    Command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

bool IsArrow(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// Answers whether the dialog manager used the key.
bool HandleDialogKey(HWND dialog, const MSG& msg)
{
    const WPARAM key = msg.wParam;
    const auto code =
        static_cast<UINT>(SendMessageW(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg)));
    if (code & DLGC_WANTALLKEYS)
        return false;
    if (key == VK_TAB) {
        if (code & DLGC_WANTTAB)
            return false;
        SendMessageW(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return true;
    }
    if (IsArrow(key)) {
        if (code & DLGC_WANTARROWS)
            return false;
        MoveInGroup(dialog, FocusIn(dialog), key == VK_LEFT || key == VK_UP);
        return true;
    }
    if (key == VK_RETURN || key == cedev::kActionKey) {
        PressDefault(dialog);
        return true;
    }
    if (key == VK_ESCAPE) {
        Command(dialog, IDCANCEL);
        return true;
    }
    return false;
}

}  // namespace

UINT DialogCode(HWND control)
{
    return static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, 0, 0));
}

// A push button that takes the focus shows as the default one while it has
// it; any other control gives that look back to the default button. A
// control that takes EM_SETSEL (an edit) has all its text selected first,
// so that what the user types replaces it.
void SetDialogFocus(HWND dialog, HWND control)
{
    const UINT code = DialogCode(control);
    ShowAsDefault(dialog, IsPushButton(code) ? control : DefaultButton(dialog));
    if (code & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

// lParam's low word TRUE: wParam is the control; else wParam nonzero is
// the previous tab stop, zero the next.
LRESULT NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, FocusIn(dialog), wParam != 0);
    if (target && IsChild(dialog, target))
        SetDialogFocus(dialog, target);
    return 0;
}

LRESULT GetDefaultId(HWND dialog)
{
    auto state = FindDialogState(dialog);
    return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
}

LRESULT SetDefaultId(HWND dialog, WORD id)
{
    auto state = FindDialogState(dialog);
    if (!state)
        return FALSE;
    state->defaultId = id;
    HWND focus = FocusIn(dialog);
    if (!focus || !IsPushButton(DialogCode(focus)))
        ShowAsDefault(dialog, DefaultButton(dialog));
    return TRUE;
}

}  // namespace ce

using namespace ce;

CE_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    const auto controls = Controls(dialog);
    if (controls.empty())
        return nullptr;
    const int n = static_cast<int>(controls.size());
    int start = IndexOf(controls, control);
    if (start < 0)
        start = previous ? n : -1;
    HWND next = Cycle(controls, 0, n, start, previous != FALSE,
                      [](HWND c) { return (StyleOf(c) & WS_TABSTOP) && CanTakeFocus(c); });
    return next ? next : control;
}

// A group runs from a control with WS_GROUP up to the next one.
CE_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const auto controls = Controls(dialog);
    int at = IndexOf(controls, control);
    if (at < 0)
        at = 0;
    if (controls.empty())
        return nullptr;
    int first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = at + 1;
    while (end < static_cast<int>(controls.size()) && !(StyleOf(controls[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    HWND next = Cycle(controls, first, end, at, previous != FALSE, CanTakeFocus);
    return next ? next : control;
}

// Every message for the dialog or its controls is handled here: the keys
// the dialog manager uses, and the rest translated and dispatched.
CE_API BOOL IsDialogMessageW(HWND dialog, LPMSG msg)
{
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN && HandleDialogKey(dialog, *msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
