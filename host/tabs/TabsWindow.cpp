// The tab strip as far as the host's start and a page switch need it: its
// layout, opening a page, clearing the selection and the poll that completes
// a switch. Painting the bands, the pen and the keys come with the rest of
// the strip.
#include "TabsWindow.h"

#include "HostMessages.h"
#include "RegistryLayout.h"
#include "Vantoro.h"

#include <ce/kernel.h>
#include <ce/user.h>

namespace vantoro {

namespace {

// The timer that polls the panel-idle event while a switch is pending.
constexpr UINT_PTR kSwitchTimer = 1;
constexpr UINT kSwitchPollMs = 10;

// The first half of a page switch: a hidden panel is idle at once; a shown
// one is asked to close its page and signals the event when it has.
void RequestSwitch(CVantoro& host)
{
    if (!IsWindowVisible(host.contentWindow)) {
        SetEvent(host.panelIdleEvent);
    } else {
        ResetEvent(host.panelIdleEvent);
        SendMessageW(host.contentWindow, UM_CONTENT_CLOSE, 1, 1);
    }
}

LRESULT OnLayout(CVantoro& host, HWND window)
{
    TabStripState& strip = TabStrip();
    strip.tabCount = static_cast<INT>(host.plugins.size());
    strip.selectedTab = -1;
    if (strip.tabCount == 0)
        return 1;  // the strip keeps its creation size and place
    strip.stripWidth = host.metrics.tabStripWidth;
    strip.stripHeight = host.metrics.panelHeight;
    const int x =
        host.settings.tabAlignment == kTabAlignmentRight ? GetSystemMetrics(SM_CXSCREEN) - strip.stripWidth : 0;
    const int y = (host.metrics.usableHeight - strip.stripHeight) / 2;
    MoveWindow(window, x, y, strip.stripWidth, strip.stripHeight, FALSE);
    return DefWindowProcW(window, UM_TABS_LAYOUT, 0, 0);
}

LRESULT OnOpen(CVantoro& host, HWND window, LPARAM index)
{
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    TabStrip().selectedTab = static_cast<INT>(index);
    RequestSwitch(host);
    SetTimer(window, kSwitchTimer, kSwitchPollMs, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return 0;
}

// The second half of a page switch, once the panel is idle.
void OnTimer(CVantoro& host, HWND window)
{
    if (WaitForSingleObject(host.panelIdleEvent, 0) != WAIT_OBJECT_0)
        return;
    KillTimer(window, kSwitchTimer);
    ResetEvent(host.panelIdleEvent);
    host.SwitchToPage(TabStrip().selectedTab);
}

LRESULT OnCanStep(LPARAM step)
{
    const INT target = TabStrip().selectedTab + static_cast<INT>(step);
    return target >= 0 && target < TabStrip().tabCount ? 1 : 0;
}

}  // namespace

TabStripState& TabStrip()
{
    static TabStripState state;
    return state;
}

LRESULT CALLBACK TabsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CVantoro* host = HostOfWindow(window);
    switch (message) {
    case WM_CREATE:
    case WM_SETTINGCHANGE:
        Sleep(0);
        break;
    case WM_ERASEBKGND:
        return 0;
    default:
        break;
    }
    if (!host)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case UM_TABS_LAYOUT:
        return OnLayout(*host, window);
    case UM_TABS_OPEN:
        return OnOpen(*host, window, lParam);
    case UM_TABS_CANSTEP:
        return OnCanStep(lParam);
    case UM_TABS_CLEAR:
        TabStrip().selectedTab = -1;
        InvalidateRect(window, nullptr, TRUE);
        Sleep(0);
        break;
    case WM_TIMER:
        OnTimer(*host, window);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantoro
