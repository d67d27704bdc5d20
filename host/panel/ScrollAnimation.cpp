// The row of items moves with a geometric ease-out: each tick of the
// animation timer covers a fixed fraction of the distance left, and the row
// always comes to rest with a node exactly in the first cell position.
#include "ContentPanel.h"

#include "ProcessorHandOver.h"

#include <ce/kernel.h>
#include <ce/user.h>

#include <algorithm>
#include <cstdlib>

namespace vantoro {

namespace {

// Part of the distance left that a tick keeps, and the further slowing over
// the last half cell.
constexpr double kLastHalfCellFactor = 0.8;
// The largest number of cells a fling carries the row.
constexpr INT kMaxFlingCells = 10;

void StartAnimation(ContentPanel& panel)
{
    SetTimer(panel.Window(), kAnimationTimerId, static_cast<UINT>(panel.metrics.tickPeriod), nullptr);
}

// The node whose Index is index, or null when the list is shorter.
CVantoroNode* NodeAt(const ContentPage& page, INT index)
{
    CVantoroNode* node = page.firstNode;
    for (INT step = 0; node && step < index; ++step)
        node = node->Next;
    return node;
}

// Keeps the selection within the cells of the page whose first node is
// first, so that a step always starts from a visible item.
void KeepSelectionNear(ContentPage& page, INT first)
{
    page.selectedIndex = std::clamp(page.selectedIndex, first, first + page.nodesPerPage);
}

}  // namespace

void SelectionStep(ContentPanel& panel, INT direction)
{
    ContentPage& page = panel.page;
    // The node that is, or will be, in the first cell position. A page that
    // shows a message instead of items has none, and nothing moves.
    CVantoroNode* pageNode = page.travel != 0 ? page.targetNode : page.anchorNode;
    if (!pageNode)
        return;
    KeepSelectionNear(page, pageNode->Index);
    const INT cellWidth = panel.metrics.cellWidth;
    if (direction < 0) {
        if (page.selectedIndex < 1)
            return;
        page.selectedIndex -= 1;
        KillTimer(panel.Window(), kAnimationTimerId);
        if (page.selectedIndex < pageNode->Index && pageNode->Prev) {
            page.targetNode = pageNode->Prev;
            page.travel += cellWidth;
        }
    } else {
        if (page.selectedIndex >= page.nodeCount - 1)
            return;
        page.selectedIndex += 1;
        KillTimer(panel.Window(), kAnimationTimerId);
        if (page.selectedIndex >= pageNode->Index + page.nodesPerPage && pageNode->Next) {
            page.targetNode = pageNode->Next;
            page.travel -= cellWidth;
        }
    }
    // The next tick draws the new selection, scrolling if the row moves.
    StartAnimation(panel);
}

void ScrollStep(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    HWND window = panel.Window();
    if (page.travel == 0) {
        page.scrollOffset = 0;
        KillTimer(window, kAnimationTimerId);
        page.settling = false;
        DrawPageAt(panel, 0, page.penDownX, page.penDownY);
        PresentPanel(panel);
        return;
    }
    const INT halfCell = panel.metrics.cellWidth / 2;
    const bool lastHalfCell = std::abs(page.travel) < halfCell;
    double factor = page.decayFactor;
    if (lastHalfCell)
        factor *= kLastHalfCellFactor;
    const INT next = static_cast<INT>(page.travel * factor);
    page.scrollOffset += page.travel - next;
    if (lastHalfCell || std::abs(page.scrollOffset) < halfCell)
        HandOverProcessor();
    DrawPageAt(panel, page.scrollOffset, page.penDownX, page.penDownY);
    page.travel = next;
    if (page.travel == 0 && page.nearestNode) {
        // The frame just drawn shows the target in the first cell position;
        // it becomes the anchor at offset 0, the same picture. The offset is
        // reset with it, so that a step taken before the resting tick starts
        // from where the row stands instead of a cell further on.
        page.anchorNode = page.nearestNode = page.targetNode;
        page.scrollOffset = 0;
    }
    PresentPanel(panel);
}

INT FlingCount(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    if (page.xSamples.size() < 2)
        return 0;
    const INT velocity = (page.xSamples[0] - page.xSamples[1]) / 2;
    page.xSamples.clear();
    const double cells = static_cast<double>(velocity) * 0.5 * static_cast<double>(std::abs(velocity) + 1) /
                         static_cast<double>(panel.metrics.cellWidth);
    const INT count = static_cast<INT>(cells);
    if (count == 0)
        HandOverProcessor();
    return std::clamp(count, -kMaxFlingCells, kMaxFlingCells);
}

void SnapTo(ContentPanel& panel, INT target)
{
    ContentPage& page = panel.page;
    if (!page.firstNode || !page.anchorNode)
        return;
    target = std::min(target, page.nodeCount - 1);
    if (target < 1)
        target = 0;
    if (!page.nearestNode)
        page.nearestNode = page.anchorNode;
    // Never beyond the first position that still leaves a full page.
    target = std::min(std::max(target, 0), page.lastFirstIndex);
    CVantoroNode* targetNode = NodeAt(page, target);
    if (!targetNode)
        return;
    page.targetNode = targetNode;
    page.travel = (page.anchorNode->Index - target) * panel.metrics.cellWidth + page.anchorOffset;
    // The animation starts at the offset of the last frame drawn, where the
    // pen left the row.
    page.scrollOffset = -page.anchorOffset;
    StartAnimation(panel);
}

}  // namespace vantoro
