#include "user/control_drawing.h"

#include "user/dialog_manager.h"
#include "user/user_internal.h"

#include <ce/controls.h>

#include <algorithm>
#include <string>

namespace ce {

namespace {

constexpr int kBoxSize = 12;     // a check box's or radio button's box, at 96 dpi
constexpr int kBoxGap = 4;       // between the box and the text
constexpr int kFocusInset = 3;   // a push button's focus rectangle inside its frame
constexpr int kGroupIndent = 6;  // a group box's caption from its left side

std::u16string TextOf(HWND window)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Horizontal placement from BS_LEFT, BS_RIGHT and BS_CENTER; `fallback`
// when the style names none.
UINT HorizontalFormat(DWORD style, UINT fallback)
{
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return DT_LEFT;
    case BS_RIGHT:
        return DT_RIGHT;
    case BS_CENTER:
        return DT_CENTER;
    default:
        return fallback;
    }
}

UINT TextFormat(DWORD style, UINT horizontal)
{
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    return HorizontalFormat(style, horizontal) | lines | DT_NOPREFIX;
}

void Frame(HDC dc, const RECT& r, int colourIndex)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Draws the text in `r` in the colours and background mode `dc` holds;
// answers the rectangle the text takes.
RECT DrawLabel(HWND control, HDC dc, RECT r, UINT format)
{
    const std::u16string text = TextOf(control);
    RECT extent = r;
    DrawTextW(dc, text.c_str(), -1, &extent, (format & ~(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    DrawTextW(dc, text.c_str(), -1, &r, format);
    const int width = extent.right - extent.left;
    const int height = extent.bottom - extent.top;
    const int left = (format & DT_CENTER)  ? r.left + (r.right - r.left - width) / 2
                     : (format & DT_RIGHT) ? r.right - width
                                           : r.left;
    const int top = (format & DT_VCENTER) ? r.top + (r.bottom - r.top - height) / 2 : r.top;
    return RECT{left, top, left + width, top + height};
}

// A push button: a 1-pixel frame, two for the default one; pushed, it shows
// in the highlight colours. Its face is always the system's: the parent's
// WM_CTLCOLORBTN answer colours only the buttons that stand on the parent.
void DrawPushButton(HWND button, HDC dc, const ButtonLook& look, RECT client)
{
    const bool pushed = (look.state & BST_PUSHED) != 0;
    FillRect(dc, &client, GetSysColorBrush(pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    Frame(dc, client, COLOR_WINDOWFRAME);
    if (look.kind == BS_DEFPUSHBUTTON) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        Frame(dc, inner, COLOR_WINDOWFRAME);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!look.enabled ? COLOR_GRAYTEXT : pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    DrawLabel(button, dc, client, TextFormat(look.style, DT_CENTER));
    if (look.state & BST_FOCUS) {
        RECT focus = client;
        InflateRect(&focus, -ScaledPixels(kFocusInset), -ScaledPixels(kFocusInset));
        DrawControlFocus(dc, focus);
    }
}

void DrawCheckMark(HDC dc, const RECT& box, int colourIndex)
{
    const int w = box.right - box.left;
    HPEN pen = CreatePen(PS_SOLID, std::max(1, w / 6), GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, box.left + w / 4, box.top + w / 2, nullptr);
    LineTo(dc, box.left + w * 5 / 12, box.top + w * 3 / 4);
    LineTo(dc, box.right - w / 4, box.top + w / 4);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawBox(HDC dc, const ButtonLook& look, const RECT& box, bool radio)
{
    const bool pushed = (look.state & BST_PUSHED) != 0;
    const int frame = look.enabled ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(frame));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    const int w = box.right - box.left;
    if (radio)
        RoundRect(dc, box.left, box.top, box.right, box.bottom, w, w);
    else
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
    const UINT check = look.state & (BST_CHECKED | BST_INDETERMINATE);
    if (radio && check) {
        RECT dot = box;
        InflateRect(&dot, -w / 4, -w / 4);
        SelectObject(dc, GetSysColorBrush(frame));
        RoundRect(dc, dot.left, dot.top, dot.right, dot.bottom, dot.right - dot.left, dot.right - dot.left);
    } else if (check) {
        DrawCheckMark(dc, box, check == BST_INDETERMINATE || !look.enabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// A check box or radio button: the box on the left (on the right with
// BS_LEFTTEXT), the text beside it, the focus rectangle round the text.
void DrawCheckButton(HWND button, HDC dc, const ButtonLook& look, RECT client, HBRUSH background)
{
    FillRect(dc, &client, background);
    const int size = std::min<int>(ScaledPixels(kBoxSize), client.bottom - client.top);
    const int top = client.top + (client.bottom - client.top - size) / 2;
    const bool boxRight = (look.style & BS_LEFTTEXT) != 0;
    const RECT box = boxRight ? RECT{client.right - size, top, client.right, top + size}
                              : RECT{client.left, top, client.left + size, top + size};
    const bool radio = look.kind == BS_RADIOBUTTON || look.kind == BS_AUTORADIOBUTTON;
    DrawBox(dc, look, box, radio);
    RECT text = client;
    const int gap = ScaledPixels(kBoxGap);
    if (boxRight)
        text.right = box.left - gap;
    else
        text.left = box.right + gap;
    RECT taken = DrawLabel(button, dc, text, TextFormat(look.style, DT_LEFT));
    if (look.state & BST_FOCUS) {
        InflateRect(&taken, 1, 1);
        IntersectRect(&taken, &taken, &client);
        DrawControlFocus(dc, taken);
    }
}

// A group box: a frame from the middle of its caption down, the caption on
// the frame's top line; the inside stays the parent's.
void DrawGroupBox(HWND box, HDC dc, RECT client, HBRUSH background)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    Frame(dc, frame, COLOR_WINDOWFRAME);
    const std::u16string text = TextOf(box);
    if (text.empty())
        return;
    RECT caption{client.left + ScaledPixels(kGroupIndent), client.top, client.right, client.top + metrics.tmHeight};
    DrawTextW(dc, text.c_str(), -1, &caption, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    caption.right = std::min<LONG>(caption.right + 2, client.right);
    caption.left -= 1;
    FillRect(dc, &caption, background);
    caption.left += 1;
    DrawLabel(box, dc, caption, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

// An owner-drawn button is drawn by its parent, through WM_DRAWITEM.
void DrawOwnerButton(HWND button, HDC dc, const ButtonLook& look, const RECT& client)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ((look.state & BST_PUSHED) ? ODS_SELECTED : 0u) | ((look.state & BST_FOCUS) ? ODS_FOCUS : 0u) |
                     (look.enabled ? 0u : ODS_DISABLED);
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = client;
    SendMessageW(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

int ScaledPixels(int pixelsAt96Dpi)
{
    return std::max(1, MulDiv(pixelsAt96Dpi, ScreenDpi(), 96));
}

void DrawControlFocus(HDC dc, const RECT& r)
{
    HPEN pen = CreatePen(PS_DASH, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

LRESULT SimpleControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, int fontSlot,
                             void (*paint)(HWND))
{
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtrW(control, fontSlot, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(control, fontSlot);
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcW(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return message == WM_SETTEXT ? result : 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT:
        paint(control);
        return 0;
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

// Every button but an owner-drawn one asks its parent for its colours
// before it draws; the answer may also set the text colours of `dc`.
void DrawButton(HWND button, HDC dc, const ButtonLook& look)
{
    RECT client;
    GetClientRect(button, &client);
    HGDIOBJ oldFont = SelectObject(dc, look.font ? static_cast<HGDIOBJ>(look.font) : GetStockObject(SYSTEM_FONT));
    HBRUSH background = look.kind == BS_OWNERDRAW ? nullptr : ControlBrush(button, dc, WM_CTLCOLORBTN);
    if (!look.enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    switch (look.kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        DrawPushButton(button, dc, look, client);
        break;
    case BS_GROUPBOX:
        DrawGroupBox(button, dc, client, background);
        break;
    case BS_OWNERDRAW:
        DrawOwnerButton(button, dc, look, client);
        break;
    default:
        DrawCheckButton(button, dc, look, client, background);
        break;
    }
    SelectObject(dc, oldFont);
}

}  // namespace ce
