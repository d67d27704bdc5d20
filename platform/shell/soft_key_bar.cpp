#include "shell/soft_key_bar.h"

#include "kernel/wait.h"
#include "user/device_connection.h"
#include "user/window_table.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/shell.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace ce {

namespace {

constexpr const WCHAR* kBarClass = u"menu_worker";
// The window manager hands the bar the device's soft keys by these codes.
static_assert(cedev::kSoftKey1 == VK_TSOFT1 && cedev::kSoftKey2 == VK_TSOFT2);
// Sizes at 240 pixels, scaled with the screen's shorter side.
constexpr int kTextHeightAt240 = 12;
constexpr int kEdgeAt240 = 1;  // the line along the bar's top

int Scaled(int pixelsAt240)
{
    const DeviceConnection& device = DeviceConnection::Get();
    return std::max(1, cedev::ScaledForScreen(pixelsAt240, device.ScreenWidth(), device.ScreenHeight()));
}

// The band the shell keeps at the bottom of the screen for soft-key bars.
RECT BandRect()
{
    const DeviceConnection& device = DeviceConnection::Get();
    const int width = device.ScreenWidth(), height = device.ScreenHeight();
    return {0, height - cedev::SoftKeyBandHeight(width, height), width, height};
}

// The owners' own procedures, which the bar's hook passes every message on
// to. An owner keeps its entry until it is destroyed, even when its bar goes
// first, since a later hook may have been set on top of the bar's.
std::mutex g_ownersLock;
std::map<HWND, WNDPROC> g_ownerProcedures;

WNDPROC OwnerProcedureOf(HWND owner)
{
    std::lock_guard guard(g_ownersLock);
    auto it = g_ownerProcedures.find(owner);
    return it == g_ownerProcedures.end() ? DefWindowProcW : it->second;
}

HWND BarOf(HWND owner)
{
    std::lock_guard guard(KernelLock());
    const auto& bars = WindowTable::Instance().softKeyBars;
    auto it = bars.find(owner);
    return it == bars.end() ? nullptr : it->second;
}

void SetBarOf(HWND owner, HWND bar)
{
    std::lock_guard guard(KernelLock());
    WindowTable::Instance().softKeyBars[owner] = bar;
}

bool IsWindowOfThisThread(HWND window)
{
    auto found = WindowTable::Instance().Find(window);
    return found && found->threadId == GetCurrentThreadId();
}

HFONT MakeBarFont()
{
    LOGFONTW font{};
    font.lfHeight = -Scaled(kTextHeightAt240);
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&font);
}

POINT PointOf(LPARAM position)
{
    return {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

}  // namespace

SoftKeyBar::SoftKeyBar(HWND owner, std::vector<Button> buttons, const COLORREF* background)
    : owner_(owner),
      buttons_(std::move(buttons)),
      background_(background ? *background : GetSysColor(COLOR_ACTIVECAPTION)),
      text_(GetSysColor(COLOR_CAPTIONTEXT)),
      font_(MakeBarFont())
{
}

SoftKeyBar::~SoftKeyBar()
{
    DeleteObject(font_);
}

HWND SoftKeyBar::Create(HWND owner, std::vector<Button> buttons, bool hidden, const COLORREF* background)
{
    if (!IsWindowOfThisThread(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!RegisterBarClass())
        return nullptr;
    if (HWND old = BarOf(owner))
        DestroyWindow(old);
    auto state = std::unique_ptr<SoftKeyBar>(new SoftKeyBar(owner, std::move(buttons), background));
    const RECT r = BandRect();
    // The procedure takes the state over in WM_CREATE.
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBarClass, u"", WS_POPUP, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, state.get());
    if (!bar)
        return nullptr;
    state.release();
    SetBarOf(owner, bar);
    FollowOwner(owner);
    if (!hidden)
        ShowWindow(bar, SW_SHOWNA);
    return bar;
}

bool SoftKeyBar::RegisterBarClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = kBarClass;
        return RegisterClassW(&wc) != 0;
    }();
    return registered;
}

// The bar hooks its owner's procedure once, to hide with the owner and to
// go when the owner is destroyed.
void SoftKeyBar::FollowOwner(HWND owner)
{
    std::lock_guard guard(g_ownersLock);
    if (g_ownerProcedures.contains(owner))
        return;
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SoftKeyBar::OwnerProcedure)));
    g_ownerProcedures[owner] = previous ? previous : DefWindowProcW;
}

LRESULT CALLBACK SoftKeyBar::OwnerProcedure(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = OwnerProcedureOf(owner);
    if (message == WM_DESTROY) {
        if (HWND bar = BarOf(owner))
            DestroyWindow(bar);
        const LRESULT result = CallWindowProcW(previous, owner, message, wParam, lParam);
        std::lock_guard guard(g_ownersLock);
        g_ownerProcedures.erase(owner);
        return result;
    }
    const LRESULT result = CallWindowProcW(previous, owner, message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGED && lParam)
        OnOwnerPlaced(owner, *reinterpret_cast<const WINDOWPOS*>(lParam));
    return result;
}

// A hidden owner hides its bar, which stays hidden until the program shows
// it again; an owner shown or raised keeps a showing bar above it.
void SoftKeyBar::OnOwnerPlaced(HWND owner, const WINDOWPOS& pos)
{
    HWND bar = BarOf(owner);
    if (!bar)
        return;
    if (pos.flags & SWP_HIDEWINDOW)
        ShowWindow(bar, SW_HIDE);
    else if (IsWindowVisible(bar) && (!(pos.flags & SWP_NOZORDER) || (pos.flags & SWP_SHOWWINDOW)))
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK SoftKeyBar::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto* bar = reinterpret_cast<SoftKeyBar*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (!bar)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        SetWindowLongPtrW(window, GWL_USERDATA, 0);
        delete bar;
        return 0;
    }
    return bar->Handle(window, message, wParam, lParam);
}

LRESULT SoftKeyBar::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        OnPen(window, message, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_TSOFT1 || wParam == VK_TSOFT2)
            Press(window, wParam == VK_TSOFT1 ? 0 : 1);
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_SETTINGCHANGE: {
        const RECT r = BandRect();
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case TB_SETBUTTONINFOW:
        return SetButtonInfo(window, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case TB_GETBUTTONINFOW:
        return GetButtonInfo(window, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Each button has an equal share of the bar, whether the others show or not.
RECT SoftKeyBar::Slot(HWND window, int index) const
{
    RECT client;
    GetClientRect(window, &client);
    const int n = std::max<int>(1, static_cast<int>(buttons_.size()));
    return {client.right * index / n, 0, client.right * (index + 1) / n, client.bottom};
}

bool SoftKeyBar::Usable(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return false;
    const BYTE state = buttons_[static_cast<size_t>(index)].state;
    return (state & TBSTATE_ENABLED) && !(state & TBSTATE_HIDDEN);
}

int SoftKeyBar::ButtonAt(HWND window, LPARAM position) const
{
    const POINT p = PointOf(position);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        const RECT slot = Slot(window, i);
        if (PtInRect(&slot, p))
            return i;
    }
    return -1;
}

void SoftKeyBar::Press(HWND window, int index)
{
    if (!Usable(index))
        return;
    const int command = buttons_[static_cast<size_t>(index)].command;
    SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(window));
}

// A tap acts when the pen is lifted over the button it went down on.
void SoftKeyBar::OnPen(HWND window, UINT message, LPARAM position)
{
    const int hit = ButtonAt(window, position);
    if (message == WM_LBUTTONDOWN) {
        pressed_ = Usable(hit) ? hit : -1;
        if (pressed_ >= 0)
            SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    const int pressed = pressed_;
    pressed_ = -1;
    if (GetCapture() == window)
        ReleaseCapture();
    InvalidateRect(window, nullptr, FALSE);
    if (pressed >= 0 && hit == pressed)
        Press(window, pressed);
}

void SoftKeyBar::Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(background_);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        RECT edge{0, 0, client.right, Scaled(kEdgeAt240)};
        FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, font_);
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
            DrawButton(dc, i, Slot(window, i));
        SelectObject(dc, old);
    }
    EndPaint(window, &paint);
}

void SoftKeyBar::DrawButton(HDC dc, int index, const RECT& slot)
{
    const Button& button = buttons_[static_cast<size_t>(index)];
    if (button.state & TBSTATE_HIDDEN)
        return;
    RECT r = slot;
    r.top += Scaled(kEdgeAt240);
    if (index == pressed_) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_CAPTIONTEXT));
        SetTextColor(dc, background_);
    } else {
        SetTextColor(dc, (button.state & TBSTATE_ENABLED) ? text_ : GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    }
    DrawTextW(dc, button.text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

namespace {

// The platform's 32-bit record is 32 bytes; callers built for it pass 32.
constexpr UINT kPlatformButtonInfoSize = 32;

bool ButtonInfoAccepted(const TBBUTTONINFOW* info)
{
    return info && (info->cbSize == kPlatformButtonInfoSize || info->cbSize == sizeof(TBBUTTONINFOW));
}

}  // namespace

int SoftKeyBar::Find(WPARAM which, DWORD mask) const
{
    if (mask & TBIF_BYINDEX)
        return which < buttons_.size() ? static_cast<int>(which) : -1;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].command == static_cast<int>(which))
            return static_cast<int>(i);
    return -1;
}

LRESULT SoftKeyBar::SetButtonInfo(HWND window, WPARAM which, const TBBUTTONINFOW* info)
{
    const int index = ButtonInfoAccepted(info) ? Find(which, info->dwMask) : -1;
    if (index < 0)
        return FALSE;
    Button& button = buttons_[static_cast<size_t>(index)];
    if (info->dwMask & TBIF_TEXT)
        button.text = info->pszText ? info->pszText : u"";
    if (info->dwMask & TBIF_STATE)
        button.state = info->fsState;
    if (info->dwMask & TBIF_COMMAND)
        button.command = info->idCommand;
    if (info->dwMask & TBIF_IMAGE)
        button.image = info->iImage;
    if (info->dwMask & TBIF_STYLE)
        button.style = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        button.param = info->lParam;
    if (index == pressed_ && !Usable(index))
        pressed_ = -1;
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

LRESULT SoftKeyBar::GetButtonInfo(HWND window, WPARAM which, TBBUTTONINFOW* info) const
{
    const int index = ButtonInfoAccepted(info) ? Find(which, info->dwMask) : -1;
    if (index < 0)
        return -1;
    const Button& button = buttons_[static_cast<size_t>(index)];
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        const size_t copied = std::min(button.text.size(), static_cast<size_t>(info->cchText - 1));
        std::copy_n(button.text.begin(), copied, info->pszText);
        info->pszText[copied] = 0;
    }
    if (info->dwMask & TBIF_STATE)
        info->fsState = button.state;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = button.command;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = button.image;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = button.style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = button.param;
    if (info->dwMask & TBIF_SIZE) {
        const RECT slot = Slot(window, index);
        info->cx = static_cast<WORD>(slot.right - slot.left);
    }
    return index;
}

}  // namespace ce
