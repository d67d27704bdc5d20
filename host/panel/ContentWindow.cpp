// The content window as far as the host's start, its build worker and its
// closing need it: a page is opened and placed, its node list taken and given
// back. The soft keys, the drawing, the wipes, the keys and the pen come with
// the rest of the panel.
#include "ContentWindow.h"

#include "HostMessages.h"
#include "RegistryLayout.h"
#include "Vantoro.h"

#include <ce/kernel.h>
#include <ce/user.h>

#include <algorithm>

namespace vantoro {

namespace {

// The animation timer and the one that acts as the Enter key.
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kEnterTimer = 2;

// Loads the page of wParam (0 keeps the page shown) and places the panel
// beside the tab strip, vertically centred like it.
LRESULT OnOpen(CVantoro& host, HWND window, WPARAM wParam, LPARAM lParam)
{
    ContentPage& page = host.page;
    if (wParam)
        page.pagePlugin = reinterpret_cast<CVantoroPlugin*>(wParam);
    page.selectedIndex = 0;
    page.loading = true;
    page.nodeCount = 0;
    page.pageWidth = host.metrics.screenWidth - host.metrics.tabStripWidth;
    page.pageHeight = host.metrics.panelHeight;
    const int x = host.settings.tabAlignment == kTabAlignmentRight ? 0 : host.metrics.tabStripWidth;
    const int y = (host.metrics.usableHeight - host.metrics.panelHeight) / 2;
    page.pageOpened = true;
    page.panelState = PanelState::Opening;
    SetWindowPos(window, HWND_TOP, x, y, page.pageWidth, page.pageHeight, SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(window);
    return DefWindowProcW(window, UM_CONTENT_OPEN, wParam, lParam);
}

// Takes the page's node list from the build worker.
LRESULT OnNodes(CVantoro& host, HWND window, WPARAM wParam, LPARAM lParam)
{
    // The worker tests Cancelled before it sends; the user-interface thread
    // may raise it in between and then take this send while it waits for the
    // worker. Such a list belongs to a request that no longer exists.
    if (host.buildCancel && IsBuildNodeCancelled(host.buildCancel))
        return 0;
    ContentPage& page = host.page;
    auto* first = reinterpret_cast<CVantoroNode*>(wParam);
    if (first != page.firstNode)
        page.selectedIndex = 0;
    page.firstNode = first;
    page.listPlugin = page.pagePlugin;
    page.nodeCount = first ? static_cast<INT>(lParam) : 0;
    if (first) {
        page.selectedIndex = std::max(0, std::min(page.selectedIndex, page.nodeCount - 1));
        // A plugin may have asked for a cell larger than the panel.
        host.metrics.cellWidth = std::min(host.metrics.cellWidth, page.pageWidth);
        host.metrics.cellHeight = std::min(host.metrics.cellHeight, page.pageHeight);
    }
    page.loading = false;
    return DefWindowProcW(window, UM_CONTENT_NODES, wParam, lParam);
}

// Closes the page: the build in progress is cancelled and the list goes
// back to the plugin that built it.
LRESULT OnReset(CVantoro& host, HWND window)
{
    host.CancelBuild();
    ContentPage& page = host.page;
    if (page.pageOpened) {
        page.pageOpened = false;
        KillTimer(window, kAnimationTimer);
        KillTimer(window, kEnterTimer);
        SetEvent(host.panelIdleEvent);
        CVantoroPlugin* owner = page.listPlugin;
        if (page.firstNode && owner && owner->ReleaseNodes)
            owner->ReleaseNodes(owner, page.firstNode, 0);
        page.firstNode = nullptr;
        page.listPlugin = nullptr;
        page.nodeCount = 0;
    } else {
        SetEvent(host.panelIdleEvent);
    }
    return 1;
}

}  // namespace

LRESULT CALLBACK ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CVantoro* host = HostOfWindow(window);
    if (!host)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case UM_CONTENT_OPEN:
        return OnOpen(*host, window, wParam, lParam);
    case UM_CONTENT_NODES:
        return OnNodes(*host, window, wParam, lParam);
    case UM_CONTENT_RESET:
        return OnReset(*host, window);
    case WM_ERASEBKGND:
        return 1;  // every frame is presented whole
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace vantoro
