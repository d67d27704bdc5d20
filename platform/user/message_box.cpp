// MessageBoxW: a topmost box of its own window class, centred on the screen,
// drawn with GDI, answered by a tap on a button or by a key, in the modal
// loop that dialogs use.
// Every size is given for a screen 240 pixels wide and scaled with the screen.
#include "user/modal_loop.h"

#include <ce/cedev.h>
#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/user.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ce {

namespace {

constexpr int kScreenMargin = 8;  // between the box and the screen's sides
constexpr int kCaptionHeight = 20;
constexpr int kPadding = 8;  // around the text
constexpr int kButtonHeight = 22;
constexpr int kButtonWidth = 56;
constexpr int kButtonBottom = 6;  // below the buttons
constexpr int kTextHeight = 12;   // em height of the box's font
static_assert(kButtonBottom + kButtonHeight / 2 == CEDEV_MESSAGEBOX_ROW);

struct ButtonSet {
    UINT type;
    std::vector<int> answers;  // left to right
    int escape;                // the answer of VK_ESCAPE and WM_CLOSE; 0 for none
};

// A lone OK button answers Escape as well, as the platform's box does.
const std::vector<ButtonSet>& ButtonSets()
{
    static const std::vector<ButtonSet> sets{
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    return sets;
}

const char16_t* ButtonText(int answer)
{
    switch (answer) {
    case IDOK:
        return u"OK";
    case IDCANCEL:
        return u"Cancel";
    case IDABORT:
        return u"Abort";
    case IDRETRY:
        return u"Retry";
    case IDIGNORE:
        return u"Ignore";
    case IDYES:
        return u"Yes";
    default:
        return u"No";
    }
}

// What one box shows and how it was answered; lives on the caller's stack.
struct BoxState {
    std::u16string text;
    std::u16string caption;
    const ButtonSet* set = nullptr;
    int focus = 0;     // the button Enter presses
    int pressed = -1;  // the button under a pen that is down
    int answer = 0;
    HFONT font = nullptr;
    HFONT bold = nullptr;
    int scale240 = 240;  // the shorter screen side
    RECT textRect{};     // client pixels
    std::vector<RECT> buttons;

    int S(int pixelsAt240) const { return pixelsAt240 * scale240 / 240; }
};

HFONT MakeFont(int height, LONG weight)
{
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWeight = weight;
    return CreateFontIndirectW(&font);
}

int TextHeight(const BoxState& box, int width)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, box.font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, box.text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return r.bottom - r.top;
}

// The box's screen rectangle; fills in the text and button rectangles.
RECT Layout(BoxState& box, int screenWidth, int screenHeight)
{
    const int width = screenWidth - 2 * box.S(kScreenMargin);
    const int textWidth = width - 2 * box.S(kPadding);
    const int top = box.S(kCaptionHeight) + box.S(kPadding);
    const int rowHeight = box.S(kButtonHeight) + box.S(kButtonBottom);
    const int maxText = std::max(0, screenHeight - top - box.S(kPadding) - rowHeight);
    const int textHeight = std::min(TextHeight(box, textWidth), maxText);
    box.textRect = {box.S(kPadding), top, box.S(kPadding) + textWidth, top + textHeight};
    const int height = top + textHeight + box.S(kPadding) + rowHeight;
    const int n = static_cast<int>(box.set->answers.size());
    const int buttonWidth = std::min(box.S(kButtonWidth), width / n - box.S(kPadding));
    const int buttonTop = height - rowHeight;
    box.buttons.clear();
    for (int i = 0; i < n; ++i) {
        const int centre = (2 * i + 1) * width / (2 * n);
        box.buttons.push_back({centre - buttonWidth / 2, buttonTop, centre - buttonWidth / 2 + buttonWidth,
                               buttonTop + box.S(kButtonHeight)});
    }
    const int x = (screenWidth - width) / 2;
    const int y = std::max(0, (screenHeight - height) / 2);
    return {x, y, x + width, y + height};
}

void DrawButton(HDC dc, const BoxState& box, int index)
{
    RECT r = box.buttons[static_cast<size_t>(index)];
    const bool down = index == box.pressed;
    HBRUSH face = GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, face);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    if (index == box.focus) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, ButtonText(box.set->answers[static_cast<size_t>(index)]), -1, &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND window, const BoxState& box)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        RECT caption{1, 1, client.right - 1, box.S(kCaptionHeight)};
        FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetBkMode(dc, TRANSPARENT);
        SelectObject(dc, box.bold);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        caption.left += box.S(kPadding) / 2;
        DrawTextW(dc, box.caption.c_str(), -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, box.font);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT text = box.textRect;
        DrawTextW(dc, box.text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
        for (size_t i = 0; i < box.buttons.size(); ++i)
            DrawButton(dc, box, static_cast<int>(i));
    }
    EndPaint(window, &paint);
}

int ButtonAt(const BoxState& box, LPARAM position)
{
    const POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    for (size_t i = 0; i < box.buttons.size(); ++i)
        if (PtInRect(&box.buttons[i], p))
            return static_cast<int>(i);
    return -1;
}

void OnKey(HWND window, BoxState& box, WPARAM key)
{
    const int n = static_cast<int>(box.set->answers.size());
    if (key == VK_RETURN || key == VK_SPACE)
        box.answer = box.set->answers[static_cast<size_t>(box.focus)];
    else if (key == VK_ESCAPE)
        box.answer = box.set->escape;
    else if (key == VK_LEFT || key == VK_RIGHT || key == VK_TAB) {
        box.focus = (box.focus + (key == VK_LEFT ? n - 1 : 1)) % n;
        InvalidateRect(window, nullptr, FALSE);
    }
}

LRESULT OnPen(HWND window, BoxState& box, UINT message, LPARAM position)
{
    const int hit = ButtonAt(box, position);
    if (message == WM_LBUTTONDOWN) {
        box.pressed = hit;
        SetCapture(window);
    } else {
        ReleaseCapture();
        if (hit >= 0 && hit == box.pressed)
            box.answer = box.set->answers[static_cast<size_t>(hit)];
        box.pressed = -1;
    }
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto* box = reinterpret_cast<BoxState*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (!box)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        Paint(window, *box);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return OnPen(window, *box, message, lParam);
    case WM_KEYDOWN:
        OnKey(window, *box, wParam);
        return 0;
    case WM_CLOSE:
        box->answer = box->set->escape;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterBoxClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = BoxProcedure;
        wc.lpszClassName = CEDEV_MESSAGEBOX_CLASS;
        return RegisterClassW(&wc) != 0;
    }();
    return registered;
}

const ButtonSet* FindButtonSet(UINT type)
{
    for (const ButtonSet& set : ButtonSets())
        if (set.type == (type & MB_TYPEMASK))
            return &set;
    return nullptr;
}

}  // namespace

}  // namespace ce

using namespace ce;

// Icons and modality flags are accepted and not drawn. The box is modal to
// its owner, which is disabled until the box is answered.
CE_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    BoxState box;
    box.set = FindButtonSet(type);
    if (!box.set || (owner && !IsWindow(owner))) {
        SetLastError(box.set ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!RegisterBoxClass())
        return 0;
    box.text = text ? text : u"";
    box.caption = caption ? caption : u"Error";
    box.focus = std::min(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(box.set->answers.size()) - 1);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    box.scale240 = std::min(screenWidth, screenHeight);
    box.font = MakeFont(box.S(kTextHeight), FW_NORMAL);
    box.bold = MakeFont(box.S(kTextHeight), FW_BOLD);
    const RECT r = Layout(box, screenWidth, screenHeight);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, CEDEV_MESSAGEBOX_CLASS, box.caption.c_str(), WS_POPUP | WS_VISIBLE,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, &box);
    if (window) {
        DisabledOwner disabled(ModalOwner(owner));
        SetForegroundWindow(window);
        RunModalLoop(nullptr, [&box] { return box.answer != 0; });
        disabled.Release();  // before the box goes, so that activation returns to the owner
        DestroyWindow(window);
    }
    DeleteObject(box.font);
    DeleteObject(box.bold);
    return window ? box.answer : 0;
}
