// The "Button" class: push buttons, check boxes, three-state boxes, radio
// buttons and group boxes, used by pen and by the space key, drawn in the
// device's look. Its state lives in the window's extra bytes.
#include "user/control_drawing.h"
#include "user/control_state.h"
#include "user/system_classes.h"

#include <ce/controls.h>
#include <ce/dialogs.h>

namespace ce {

namespace {

// Extra bytes: the state word (check state and the bits below) and the font.
constexpr int kStateSlot = 0;
constexpr int kFontSlot = sizeof(LONG_PTR);
constexpr LONG_PTR kCheckMask = 0x0003;
constexpr LONG_PTR kTracking = 0x0100;  // the pen went down on the button and is not yet up

DWORD Kind(HWND button)
{
    return static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE)) & BS_TYPEMASK;
}

LONG_PTR State(HWND button)
{
    return GetWindowLongPtrW(button, kStateSlot);
}

void SetStateBits(HWND button, LONG_PTR bits, bool on)
{
    const LONG_PTR old = State(button);
    const LONG_PTR now = on ? (old | bits) : (old & ~bits);
    if (now == old)
        return;
    SetWindowLongPtrW(button, kStateSlot, now);
    InvalidateRect(button, nullptr, FALSE);
}

bool IsCheckKind(DWORD kind)
{
    switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

bool IsRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsThreeState(DWORD kind)
{
    return kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// A checked radio button is the tab stop of its group, as the platform
// keeps it, so that Tab lands on the choice that was made.
LRESULT SetCheck(HWND button, WPARAM check)
{
    const DWORD kind = Kind(button);
    if (!IsCheckKind(kind))
        return 0;
    if (check > (IsThreeState(kind) ? BST_INDETERMINATE : BST_CHECKED))
        check = IsThreeState(kind) ? BST_INDETERMINATE : BST_CHECKED;
    const LONG_PTR old = State(button);
    if ((old & kCheckMask) != static_cast<LONG_PTR>(check)) {
        SetWindowLongPtrW(button, kStateSlot, (old & ~kCheckMask) | static_cast<LONG_PTR>(check));
        InvalidateRect(button, nullptr, FALSE);
    }
    if (IsRadioKind(kind)) {
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        const LONG_PTR wanted = check ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        if (wanted != style)
            SetWindowLongPtrW(button, GWL_STYLE, wanted);
    }
    return 0;
}

// The other automatic radio buttons of the group are cleared.
void CheckInGroup(HWND button)
{
    HWND parent = GetParent(button);
    SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    for (HWND other = GetNextDlgGroupItem(parent, button, FALSE); other && other != button;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if (Kind(other) == BS_AUTORADIOBUTTON)
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Unchecked, checked, indeterminate, unchecked again.
WPARAM NextCheck(DWORD kind, LONG_PTR check)
{
    if (kind == BS_AUTO3STATE)
        return static_cast<WPARAM>((check + 1) % 3);
    return check ? BST_UNCHECKED : BST_CHECKED;
}

// An automatic button changes its state before its parent hears of the click.
void Click(HWND button)
{
    const DWORD kind = Kind(button);
    if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE)
        SendMessageW(button, BM_SETCHECK, NextCheck(kind, State(button) & kCheckMask), 0);
    else if (kind == BS_AUTORADIOBUTTON)
        CheckInGroup(button);
    NotifyParent(button, BN_CLICKED);
}

void OnPen(HWND button, UINT message, LPARAM position)
{
    RECT client;
    GetClientRect(button, &client);
    const POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    const bool inside = PtInRect(&client, p) != FALSE;
    if (message == WM_LBUTTONDOWN) {
        SetFocus(button);
        SetCapture(button);
        SetStateBits(button, kTracking, true);
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
        return;
    }
    if (!(State(button) & kTracking))
        return;
    if (message == WM_MOUSEMOVE) {
        SendMessageW(button, BM_SETSTATE, inside, 0);
        return;
    }
    ReleaseCapture();
    SetStateBits(button, kTracking, false);
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    if (inside)
        Click(button);
}

// Space presses the button while it is down and clicks it when it comes up.
void OnSpace(HWND button, bool down)
{
    if (down) {
        SendMessageW(button, BM_SETSTATE, TRUE, 0);
    } else if (State(button) & BST_PUSHED) {
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        Click(button);
    }
}

UINT DialogCodeOf(DWORD kind)
{
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// BM_SETSTYLE changes the kind of button and keeps the rest of the style.
void SetKind(HWND button, WPARAM kind, bool redraw)
{
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | (kind & BS_TYPEMASK));
    if (redraw)
        InvalidateRect(button, nullptr, TRUE);
}

bool HandlesPen(HWND button)
{
    const DWORD kind = Kind(button);
    return kind != BS_GROUPBOX && IsWindowEnabled(button);
}

void Paint(HWND button)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    if (dc) {
        ButtonLook look;
        look.kind = Kind(button);
        look.style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
        look.state = static_cast<UINT>(State(button) & (kCheckMask | BST_PUSHED | BST_FOCUS));
        look.enabled = IsWindowEnabled(button) != FALSE;
        look.font = reinterpret_cast<HFONT>(GetWindowLongPtrW(button, kFontSlot));
        DrawButton(button, dc, look);
    }
    EndPaint(button, &paint);
}

// Messages of the button's own protocol; the rest answers -1 for "not one of them".
LRESULT ButtonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return IsCheckKind(Kind(button)) ? (State(button) & kCheckMask) : BST_UNCHECKED;
    case BM_SETCHECK:
        return SetCheck(button, wParam);
    case BM_GETSTATE:
        return State(button) & (kCheckMask | BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE:
        SetStateBits(button, BST_PUSHED, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetKind(button, wParam, LOWORD(lParam) != 0);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(button)) {
            SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(button, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    default:
        return -1;
    }
}

}  // namespace

LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= BM_GETCHECK && message <= BM_CLICK)
        return ButtonMessage(button, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCodeOf(Kind(button));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        SetStateBits(button, BST_FOCUS, message == WM_SETFOCUS);
        if (message == WM_KILLFOCUS && (State(button) & BST_PUSHED))
            SendMessageW(button, BM_SETSTATE, FALSE, 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (HandlesPen(button))
            OnPen(button, message, lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_SPACE && Kind(button) != BS_GROUPBOX)
            OnSpace(button, message == WM_KEYDOWN);
        return 0;
    default:
        return SimpleControlMessage(button, message, wParam, lParam, kFontSlot, Paint);
    }
}

}  // namespace ce
