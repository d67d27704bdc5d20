// The content window's private messages: a page is opened and placed, its
// items are taken from the build worker, the page is closed (with the
// closing wipe or at once), an item is handed to its plugin, and the page is
// reset when the panel hides.
#include "ContentHandlers.h"

#include "ContentPanel.h"
#include "ItemDrawing.h"
#include "ProcessorHandOver.h"
#include "RegistryLayout.h"
#include "WindowMessages.h"

#include <ce/gdi.h>
#include <ce/kernel.h>
#include <ce/user.h>

#include <algorithm>

namespace vantoro {

namespace {

constexpr const WCHAR* kLoadingText = u"Loading...";
constexpr const WCHAR* kNoDataText = u"No Data...";
// Steps of the opening and closing wipes when animations are on; with them
// off a wipe ends at its second tick.
constexpr INT kWipeSteps = 10;

void PlacePanel(ContentPanel& panel, HWND window, bool keepSnapshot)
{
    ContentPage& page = panel.page;
    const LayoutMetrics& metrics = panel.metrics;
    const INT x = panel.settings.tabAlignment == kTabAlignmentRight ? 0 : metrics.tabStripWidth;
    const INT y = (metrics.usableHeight - metrics.panelHeight) / 2;
    const COLORREF colour = page.pagePlugin ? page.pagePlugin->Color : 0;
    panel.renderer.BuildPanelBackground(colour, x, y, metrics.screenWidth, metrics.panelHeight, keepSnapshot);
    page.pageOpened = true;
    page.showMessage = false;
    page.panelState = PanelState::Opening;
    SetWindowPos(window, HWND_TOP, x, y, page.pageWidth, page.pageHeight, SWP_SHOWWINDOW);
    // Placing the window on top activates it as a rule; asking the device
    // again would raise a window already on top and change nothing else.
    if (GetActiveWindow() != window) {
        SetForegroundWindow(window);
        SetActiveWindow(window);
    }
    SetFocus(window);
}

// The layout's own cell size; a build may have changed the host's.
LayoutMetrics FreshMetrics(const ContentPanel& panel)
{
    LayoutMetrics fresh;
    SIPINFO sipInfo{};
    ComputeLayoutMetrics(fresh, sipInfo, panel.settings.tabSize);
    return fresh;
}

// A plugin may leave any cell size from its build. One larger than the panel
// is cut to it. One that is not positive would leave no whole cell on a page
// and nothing to divide by, so the layout's own size stands instead.
void FitCellSize(ContentPanel& panel)
{
    LayoutMetrics& metrics = panel.metrics;
    if (metrics.cellWidth <= 0 || metrics.cellHeight <= 0) {
        const LayoutMetrics fresh = FreshMetrics(panel);
        if (metrics.cellWidth <= 0)
            metrics.cellWidth = fresh.cellWidth;
        if (metrics.cellHeight <= 0)
            metrics.cellHeight = fresh.cellHeight;
    }
}

// A page with items: the strip of the previous page goes, the paging limits
// follow the new list, and the items are rendered once into a new strip
// (the previous one's memory, when it has the size).
void TakeItems(ContentPanel& panel, CVantoroNode* first)
{
    ContentPage& page = panel.page;
    LayoutMetrics& metrics = panel.metrics;
    page.showMessage = false;
    FitCellSize(panel);
    page.nodesPerPage = page.pageWidth / metrics.cellWidth;
    page.lastFirstIndex = std::max(0, page.nodeCount - page.nodesPerPage);
    page.selectedIndex = std::max(0, std::min(page.selectedIndex, page.nodeCount - 1));
    metrics.cellWidth = std::min(metrics.cellWidth, page.pageWidth);
    metrics.cellHeight = std::min(metrics.cellHeight, page.pageHeight);
    page.drawItem = page.pagePlugin && page.pagePlugin->DrawNode ? page.pagePlugin->DrawNode : DrawNodeDefault;
    if (page.nodeCount >= 2)
        BuildPageStrip(panel, first, page.nodeCount);
    else
        ReleaseItemStrip(page);
}

// Closes a page for good: the release of everything the page borrowed.
void ReleasePage(ContentPanel& panel, HWND window)
{
    ContentPage& page = panel.page;
    page.penDownX = page.penDownY = 0;
    page.pageOpened = false;
    KillTimer(window, kAnimationTimerId);
    KillTimer(window, kContentEnterTimer);
    page.anchorOffset = page.travel = page.scrollOffset = page.wipeStep = 0;
    SetEvent(panel.Host().PanelIdleEvent());
    if (page.pageDC)
        DeleteDC(page.pageDC);
    page.pageDC = nullptr;
    CVantoroPlugin* owner = page.listPlugin;
    if (page.firstNode && owner && owner->ReleaseNodes)
        owner->ReleaseNodes(owner, page.firstNode, 0);
    page.firstNode = nullptr;
    page.listPlugin = nullptr;
    page.nodeCount = 0;
    // Every node the page still names belonged to that list.
    page.anchorNode = page.targetNode = page.nearestNode = page.hitNode = page.pendingNode = nullptr;
}

}  // namespace

CVantoroNode* SelectedNode(const ContentPage& page)
{
    // A list that another plugin built is never handed to the page's
    // plugin: after a switch the old page's list stays until the new one
    // arrives, with nodeCount already 0.
    if (page.listPlugin != page.pagePlugin)
        return nullptr;
    CVantoroNode* node = page.firstNode;
    for (INT i = 0; node && i < page.nodeCount; ++i, node = node->Next) {
        if (node->Index == page.selectedIndex)
            return node;
    }
    return nullptr;
}

LRESULT OnContentOpen(ContentPanel& panel, HWND window, WPARAM plugin, LPARAM lParam)
{
    ContentPage& page = panel.page;
    page.messageText = kLoadingText;
    page.initialSteps = LOWORD(lParam);
    if (plugin)
        page.pagePlugin = reinterpret_cast<CVantoroPlugin*>(plugin);
    page.selectedIndex = 0;
    page.loading = true;
    if (!page.menuBar) {
        page.menuBar = CreateSoftKeyBar(panel, window);
        HandOverProcessor();
    }
    // A switch opens the next page without a reset in between.
    if (page.pageDC)
        DeleteDC(page.pageDC);
    page.pageDC = CreateCompatibleDC(nullptr);
    page.wipeSteps = panel.settings.enableAnimation ? kWipeSteps : 0;
    page.decayFactor = panel.metrics.decayPercent * 0.01;
    page.nodeCount = 0;
    page.pageWidth = panel.metrics.screenWidth - panel.metrics.tabStripWidth;
    page.pageHeight = panel.metrics.panelHeight;
    // A snapshot kept across a page switch is gone when the surfaces were
    // made anew for a turned screen.
    const bool surfacesNew = panel.renderer.FitSurfacesToLayout();
    PlacePanel(panel, window, HIWORD(lParam) == 0 && !surfacesNew);
    page.wipeStep = 0;
    SetTimer(window, kAnimationTimerId, static_cast<UINT>(panel.metrics.tickPeriod), nullptr);
    return kPrivateMessageDefault;
}

LRESULT OnContentNodes(ContentPanel& panel, WPARAM wParam, LPARAM lParam)
{
    // The worker tests Cancelled before it sends; the user-interface thread
    // may raise it in between and then take this send while it waits for the
    // worker. Such a list belongs to a request that no longer exists.
    if (panel.Host().BuildCancelled())
        return kPrivateMessageDefault;
    ContentPage& page = panel.page;
    auto* first = reinterpret_cast<CVantoroNode*>(wParam);
    if (first != page.firstNode)
        page.selectedIndex = 0;
    page.firstNode = first;
    page.listPlugin = page.pagePlugin;
    page.nodeCount = first ? static_cast<INT>(lParam) : 0;
    page.pendingNode = nullptr;
    LabelSoftKeys(panel);
    if (!first) {
        page.showMessage = true;
        page.messageText = kNoDataText;
    } else {
        TakeItems(panel, first);
    }
    page.anchorNode = page.nearestNode = first;
    // A scroll or a gesture still running names nodes of the list just
    // replaced, which the plugin may have freed: the row starts again at
    // rest on the new list.
    page.targetNode = page.hitNode = nullptr;
    page.travel = page.scrollOffset = 0;
    page.loading = false;
    if (page.panelState == PanelState::Open) {
        if (page.showMessage)
            panel.renderer.DrawMessage(page.messageText);
        else
            DrawPageAt(panel, panel.metrics.cellWidth * page.initialSteps, 0, 0, PageOutputs::NoNearest);
        PresentPanel(panel);
    }
    return kPrivateMessageDefault;
}

LRESULT OnContentClose(ContentPanel& panel, HWND window, WPARAM forSwitch)
{
    ContentPage& page = panel.page;
    page.pendingNode = forSwitch ? nullptr : SelectedNode(page);
    const LRESULT answer =
        SendMessageW(window, UM_CONTENT_QUERYCLOSE, 0, reinterpret_cast<LPARAM>(page.pendingNode));
    if (!answer) {
        SendMessageW(window, UM_CONTENT_ACTIVATE, 0, reinterpret_cast<LPARAM>(page.pendingNode));
        return 1;
    }
    KillTimer(window, kAnimationTimerId);
    // A close during the opening turns the wipe back from where it stands.
    if (page.panelState == PanelState::Opening)
        page.wipeStep = std::max(0, page.wipeSteps - page.wipeStep);
    else if (page.panelState == PanelState::Open)
        page.wipeStep = 0;
    page.panelState = PanelState::Closing;
    SetTimer(window, kAnimationTimerId, static_cast<UINT>(panel.metrics.tickPeriod), nullptr);
    return 1;
}

LRESULT OnContentQueryClose(ContentPanel& panel, LPARAM lParam)
{
    CVantoroPlugin* plugin = panel.page.pagePlugin;
    auto* node = reinterpret_cast<CVantoroNode*>(lParam);
    if (plugin && plugin->QueryActivateNode && node)
        return plugin->QueryActivateNode(plugin, node);
    return 1;
}

LRESULT OnContentActivate(ContentPanel& panel, HWND window, LPARAM lParam)
{
    auto* node = reinterpret_cast<CVantoroNode*>(lParam);
    if (!node)
        return 1;
    CVantoroPlugin* plugin = panel.page.pagePlugin;
    BYTE keepOpen = 0;
    if (plugin && plugin->ActivateNode)
        plugin->ActivateNode(plugin, node, &keepOpen);
    if (keepOpen) {
        panel.Host().RequestBuild();
        return 1;
    }
    panel.Host().HidePanel();
    ShowWindow(window, SW_HIDE);
    return 1;
}

// CancelBuild may meet the worker blocked in its synchronous delivery of
// UM_CONTENT_NODES to this window. Its wait takes sent messages as they come
// (it waits message-aware), so that delivery is handled during the wait and
// dropped by the guard in OnContentNodes, and the worker then lets go.
LRESULT OnContentReset(ContentPanel& panel, HWND window)
{
    panel.Host().CancelBuild();
    if (panel.page.pageOpened)
        ReleasePage(panel, window);
    else
        SetEvent(panel.Host().PanelIdleEvent());
    return 1;
}

}  // namespace vantoro
