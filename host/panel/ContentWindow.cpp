// The window procedure of the content panel: the private messages, the
// animation timer, the keys and soft keys, the pen and the window's own
// activation and life.
#include "ContentWindow.h"

#include "ContentHandlers.h"
#include "ContentPanel.h"
#include "ProcessorHandOver.h"
#include "SoftKeys.h"
#include "Vantoro.h"
#include "WindowMessages.h"

#include <ce/kernel.h>
#include <ce/user.h>

namespace vantoro {

namespace {

// A tick that comes two or more periods after the previous one, but less
// than half a second after it, is late: the opening wipe catches up on it.
constexpr DWORD kLagLimitMs = 500;

LRESULT OnTimer(CVantoro& host, HWND window, UINT_PTR timer)
{
    ContentPage& page = host.page;
    if (timer == kContentEnterTimer) {
        SendMessageW(window, UM_CONTENT_CLOSE, 0, 0);
        return 1;
    }
    if (timer != kAnimationTimerId || page.panelState == PanelState::NeverOpened)
        return 1;
    const DWORD now = GetTickCount();
    const DWORD elapsed = now - page.lastTickTime;
    const bool lagging = elapsed < kLagLimitMs && page.lastTickTime != 0 &&
                         elapsed / static_cast<DWORD>(host.metrics.tickPeriod) > 1;
    page.lastTickTime = now;
    if (lagging)
        HandOverProcessor();
    switch (page.panelState) {
    case PanelState::Opening:
        OpeningStep(host, lagging);
        break;
    case PanelState::Closing:
        ClosingStep(host);
        break;
    case PanelState::Open:
        ScrollStep(host);
        break;
    default:
        break;
    }
    return 1;
}

// Up and Down go to the tab strip, which switches pages, in every state;
// the other keys act only on an open page and are swallowed otherwise.
LRESULT OnKeyDown(CVantoro& host, HWND window, WPARAM key, LPARAM lParam)
{
    ContentPage& page = host.page;
    if (key == VK_UP || key == VK_DOWN) {
        const LPARAM step = key == VK_UP ? -1 : 1;
        if (SendMessageW(host.tabsWindow, UM_TABS_CANSTEP, 0, step)) {
            SetEvent(host.panelIdleEvent);
            KillTimer(window, kAnimationTimerId);
            PostMessageW(host.tabsWindow, WM_KEYDOWN, key, lParam);
            return 1;
        }
    }
    if (page.panelState != PanelState::Open)
        return 1;
    // An open page whose items have not arrived, or that has none, has no
    // row to step through.
    if ((key == VK_LEFT || key == VK_RIGHT) && page.firstNode)
        SelectionStep(host, key == VK_LEFT ? -1 : 1);
    else if (key == VK_RETURN || key == kContentActionKey)
        SendMessageW(window, UM_CONTENT_CLOSE, 0, 0);
    return 1;
}

void OnSoftKey(CVantoro& host, WORD command)
{
    if (command != kFirstSoftKeyCommand && command != kSecondSoftKeyCommand)
        return;
    CVantoroPlugin* plugin = host.page.pagePlugin;
    CVantoroNode* node = SelectedNode(host.page);
    if (plugin && plugin->SoftKeyCommand)
        plugin->SoftKeyCommand(plugin, node, command == kFirstSoftKeyCommand ? 1 : 0);
}

// The pen belongs to the gestures while a page is open.
LRESULT OnPen(CVantoro& host, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ContentPage& page = host.page;
    const INT x = GET_X_LPARAM(lParam);
    const INT y = GET_Y_LPARAM(lParam);
    if (page.panelState == PanelState::Open) {
        if (message == WM_LBUTTONDOWN)
            PenDown(host, x, y);
        else if (message == WM_MOUSEMOVE)
            PenMove(host, x, y);
        else
            PenUp(host, x, y);
    } else if (message == WM_LBUTTONUP) {
        page.tapAction = false;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Another window became active, or this one was hidden: the panel closes.
// This is what makes a tap outside the panel close it.
void OnDeactivate(CVantoro& host)
{
    if (host.page.panelState == PanelState::Opening)
        HandOverProcessor();
    host.HidePanel();
    if (host.page.menuBar)
        ShowWindow(host.page.menuBar, SW_HIDE);
}

LRESULT OnPrivateMessage(CVantoro& host, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_CONTENT_OPEN:
        return OnContentOpen(host, window, wParam, lParam);
    case UM_CONTENT_RESET:
        return OnContentReset(host, window);
    case UM_CONTENT_CLOSE:
        return OnContentClose(host, window, wParam);
    case UM_CONTENT_ACTIVATE:
        return OnContentActivate(host, window, lParam);
    case UM_CONTENT_NODES:
        return OnContentNodes(host, wParam, lParam);
    case UM_CONTENT_QUERYCLOSE:
        return OnContentQueryClose(host, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CVantoro* host = HostOfWindow(window);
    if (!host)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_TIMER:
        return OnTimer(*host, window, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(*host, window, wParam, lParam);
    case WM_KEYUP:
        if (wParam != VK_ESCAPE)
            break;
        host->HidePanel();
        return 1;
    case WM_COMMAND:
        OnSoftKey(*host, LOWORD(wParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return OnPen(*host, window, message, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            OnDeactivate(*host);
        break;
    case WM_DESTROY:
        if (host->page.menuBar)
            DestroyWindow(host->page.menuBar);
        host->page.menuBar = nullptr;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        HandOverProcessor();
        break;
    case WM_ERASEBKGND:
        return 1;  // every frame is presented whole
    default:
        if (message >= WM_USER)
            return OnPrivateMessage(*host, window, message, wParam, lParam);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantoro
