// The window procedure of the content panel: the private messages, the
// animation timer, the keys and soft keys, the pen and the window's own
// activation and life.
#include "ContentWindow.h"

#include "ContentHandlers.h"
#include "ContentPanel.h"
#include "ProcessorHandOver.h"
#include "SoftKeys.h"
#include "WindowMessages.h"

#include <ce/kernel.h>
#include <ce/user.h>

namespace vantoro {

namespace {

// A tick that comes two or more periods after the previous one, but less
// than half a second after it, is late: the opening wipe catches up on it.
constexpr DWORD kLagLimitMs = 500;

LRESULT OnTimer(ContentPanel& panel, HWND window, UINT_PTR timer)
{
    ContentPage& page = panel.page;
    if (timer == kContentEnterTimer) {
        SendMessageW(window, UM_CONTENT_CLOSE, 0, 0);
        return 1;
    }
    if (timer != kAnimationTimerId || page.panelState == PanelState::NeverOpened)
        return 1;
    const DWORD now = GetTickCount();
    const DWORD elapsed = now - page.lastTickTime;
    const bool lagging = elapsed < kLagLimitMs && page.lastTickTime != 0 &&
                         elapsed / static_cast<DWORD>(panel.metrics.tickPeriod) > 1;
    page.lastTickTime = now;
    if (lagging)
        HandOverProcessor();
    switch (page.panelState) {
    case PanelState::Opening:
        OpeningStep(panel, lagging);
        break;
    case PanelState::Closing:
        ClosingStep(panel);
        break;
    case PanelState::Open:
        ScrollStep(panel);
        break;
    default:
        break;
    }
    return 1;
}

// Up and Down go to the tab strip, which switches pages, in every state;
// the other keys act only on an open page and are swallowed otherwise.
LRESULT OnKeyDown(ContentPanel& panel, HWND window, WPARAM key, LPARAM lParam)
{
    ContentPage& page = panel.page;
    if (key == VK_UP || key == VK_DOWN) {
        const LPARAM step = key == VK_UP ? -1 : 1;
        if (SendMessageW(panel.Host().TabsWindow(), UM_TABS_CANSTEP, 0, step)) {
            SetEvent(panel.Host().PanelIdleEvent());
            KillTimer(window, kAnimationTimerId);
            PostMessageW(panel.Host().TabsWindow(), WM_KEYDOWN, key, lParam);
            return 1;
        }
    }
    if (page.panelState != PanelState::Open)
        return 1;
    // An open page whose items have not arrived, or that has none, has no
    // row to step through.
    if ((key == VK_LEFT || key == VK_RIGHT) && page.firstNode)
        SelectionStep(panel, key == VK_LEFT ? -1 : 1);
    else if (key == VK_RETURN || key == kContentActionKey)
        SendMessageW(window, UM_CONTENT_CLOSE, 0, 0);
    return 1;
}

void OnSoftKey(ContentPanel& panel, WORD command)
{
    if (command != kFirstSoftKeyCommand && command != kSecondSoftKeyCommand)
        return;
    CVantoroPlugin* plugin = panel.page.pagePlugin;
    CVantoroNode* node = SelectedNode(panel.page);
    if (plugin && plugin->SoftKeyCommand)
        plugin->SoftKeyCommand(plugin, node, command == kFirstSoftKeyCommand ? 1 : 0);
}

// The pen belongs to the gestures while a page is open.
LRESULT OnPen(ContentPanel& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ContentPage& page = panel.page;
    const INT x = GET_X_LPARAM(lParam);
    const INT y = GET_Y_LPARAM(lParam);
    if (page.panelState == PanelState::Open) {
        if (message == WM_LBUTTONDOWN)
            PenDown(panel, x, y);
        else if (message == WM_MOUSEMOVE)
            PenMove(panel, x, y);
        else
            PenUp(panel, x, y);
    } else if (message == WM_LBUTTONUP) {
        page.tapAction = false;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Another window became active, or this one was hidden: the panel closes.
// This is what makes a tap outside the panel close it.
void OnDeactivate(ContentPanel& panel)
{
    if (panel.page.panelState == PanelState::Opening)
        HandOverProcessor();
    panel.Host().HidePanel();
    if (panel.page.menuBar)
        ShowWindow(panel.page.menuBar, SW_HIDE);
}

LRESULT OnPrivateMessage(ContentPanel& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_CONTENT_OPEN:
        return OnContentOpen(panel, window, wParam, lParam);
    case UM_CONTENT_RESET:
        return OnContentReset(panel, window);
    case UM_CONTENT_CLOSE:
        return OnContentClose(panel, window, wParam);
    case UM_CONTENT_ACTIVATE:
        return OnContentActivate(panel, window, lParam);
    case UM_CONTENT_NODES:
        return OnContentNodes(panel, wParam, lParam);
    case UM_CONTENT_QUERYCLOSE:
        return OnContentQueryClose(panel, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null during the creation messages, before the owner has stored it.
    auto* panel = reinterpret_cast<ContentPanel*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (!panel)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_TIMER:
        return OnTimer(*panel, window, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(*panel, window, wParam, lParam);
    case WM_KEYUP:
        if (wParam != VK_ESCAPE)
            break;
        panel->Host().HidePanel();
        return 1;
    case WM_COMMAND:
        OnSoftKey(*panel, LOWORD(wParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return OnPen(*panel, window, message, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            OnDeactivate(*panel);
        break;
    case WM_DESTROY:
        if (panel->page.menuBar)
            DestroyWindow(panel->page.menuBar);
        panel->page.menuBar = nullptr;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        HandOverProcessor();
        break;
    case WM_ERASEBKGND:
        return 1;  // every frame is presented whole
    default:
        if (message >= WM_USER)
            return OnPrivateMessage(*panel, window, message, wParam, lParam);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantoro
