// The "Static" class: text placed left, centred or right, or an icon; with
// SS_NOTIFY a tap tells the parent. Its font and icon live in the window's
// extra bytes.
#include "user/control_drawing.h"
#include "user/control_state.h"
#include "user/system_classes.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/dialogs.h>
#include <ce/resources.h>

#include <string>

namespace ce {

namespace {

constexpr int kFontSlot = 0;
constexpr int kIconSlot = sizeof(LONG_PTR);
constexpr WCHAR kOrdinalMark = 0xFFFF;

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

bool IsIcon(HWND window)
{
    return (StyleOf(window) & SS_TYPEMASK) == SS_ICON;
}

// SS_LEFT, SS_CENTER and SS_RIGHT wrap words; SS_LEFTNOWORDWRAP keeps one line.
UINT TextFormat(DWORD style)
{
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
        return format | DT_RIGHT | DT_WORDBREAK;
    case SS_LEFTNOWORDWRAP:
        return format | DT_LEFT;
    default:
        return format | DT_LEFT | DT_WORDBREAK;
    }
}

// An icon static's title names its icon: a resource ordinal (as a template
// gives it) or a resource name. The control takes the icon's size.
void LoadTitleIcon(HWND window, const CREATESTRUCTW& create)
{
    LPCWSTR name = create.lpszName;
    if (!name || !name[0])
        return;
    LPCWSTR resource = name[0] == kOrdinalMark ? MAKEINTRESOURCEW(name[1]) : name;
    if (HICON icon = LoadIconW(create.hInstance, resource))
        SendMessageW(window, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    SetWindowTextW(window, u"");
}

LRESULT SetIcon(HWND window, HICON icon)
{
    const LONG_PTR old = SetWindowLongPtrW(window, kIconSlot, reinterpret_cast<LONG_PTR>(icon));
    if (icon)
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    return old;
}

std::u16string TextOf(HWND window)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, ControlBrush(window, dc, WM_CTLCOLORSTATIC));
        if (IsIcon(window)) {
            if (auto icon = reinterpret_cast<HICON>(GetWindowLongPtrW(window, kIconSlot)))
                DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        } else {
            auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(window, kFontSlot));
            HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
            if (!IsWindowEnabled(window))
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            const std::u16string text = TextOf(window);
            DrawTextW(dc, text.c_str(), -1, &client, TextFormat(StyleOf(window)));
            SelectObject(dc, old);
        }
    }
    EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (IsIcon(window))
            LoadTitleIcon(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
        return SetIcon(window, reinterpret_cast<HICON>(wParam));
    case STM_GETICON:
        return GetWindowLongPtrW(window, kIconSlot);
    case WM_LBUTTONUP:
        if (StyleOf(window) & SS_NOTIFY)
            NotifyParent(window, STN_CLICKED);
        return 0;
    default:
        return SimpleControlMessage(window, message, wParam, lParam, kFontSlot, Paint);
    }
}

}  // namespace ce
