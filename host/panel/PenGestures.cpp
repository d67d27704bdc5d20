// The pen on the open panel: a pen-down selects the item under it, a drag
// in the band of the row moves the row and ends in a snap (carried further
// by a fling), a short tap chooses the item or, beside the items or on the
// top edge, closes the panel, and a pen-down on a moving row grabs it.
#include "ContentPanel.h"

#include "ProcessorHandOver.h"

#include <ce/kernel.h>
#include <ce/user.h>

#include <cstdlib>

namespace vantoro {

namespace {

// A tap moves less than this many pixels sideways and lasts at most
// kTapMaxMilliseconds; anything else that starts in the drag zone is a drag.
constexpr INT kTapMaxTravel = 20;
constexpr DWORD kTapMaxMilliseconds = 500;

// Until a list has arrived no drawing has named a nearest node or an item
// under the pen, so the panel ignores the pen while it shows a message. It
// still closes on Escape and on a tap outside it, which makes another window
// active.
bool HoldsItems(const ContentPage& page)
{
    return page.firstNode && page.anchorNode;
}

void PresentPage(ContentPanel& panel, INT offset, INT x, INT y)
{
    DrawPageAt(panel, offset, x, y);
    PresentPanel(panel);
}

// Closes the panel at once. Hiding the window alone would leave the rest to
// the activation change that follows, but by then the window no longer
// counts as visible, so the page would keep its list and the tab strip its
// selection until the next open; the whole close resets both now.
void HideContentWindow(ContentPanel& panel)
{
    panel.Host().HidePanel();
}

// A pen-down while the row moves stops it where it stands: drawn from the
// target node, the row at minus the distance left is the last frame's
// picture.
void GrabRow(ContentPanel& panel, INT x, INT y)
{
    ContentPage& page = panel.page;
    page.dragging = true;
    page.settling = false;
    page.penPressed = true;
    KillTimer(panel.Window(), kAnimationTimerId);
    page.anchorNode = page.targetNode;
    PresentPage(panel, -page.travel, x, y);
    HandOverProcessor();
    page.penDownTime = GetTickCount();
}

// A pen-down on a row at rest: the item under the pen becomes the
// selection at once, and the zone of the point decides what the gesture is.
void PressRow(ContentPanel& panel, INT x, INT y)
{
    ContentPage& page = panel.page;
    DrawPageAt(panel, 0, x, y);
    if (page.hitNode) {
        page.selectedIndex = page.hitNode->Index;
        PresentPage(panel, 0, x, y);
    }
    page.tapAction = false;
    page.dragging = false;
    const INT dragZoneTop = panel.metrics.dragZoneTop;
    if (y < dragZoneTop) {
        page.tapAction = true;
        return;
    }
    page.penPressed = true;
    if (y <= dragZoneTop + panel.metrics.cellHeight) {
        page.dragging = true;
        KillTimer(panel.Window(), kAnimationTimerId);
        page.penDownTime = GetTickCount();
    }
}

// The end of a gesture that started in the drag zone: a tap chooses the
// item under the pen or closes the panel beside the items; a drag snaps,
// carried further by a fling.
void EndDrag(ContentPanel& panel, INT x)
{
    ContentPage& page = panel.page;
    const INT dx = x - page.penDownX;
    const DWORD elapsed = GetTickCount() - page.penDownTime;
    const CVantoroNode* nearest = page.nearestNode ? page.nearestNode : page.anchorNode;
    INT target = nearest->Index;
    if (std::abs(dx) < kTapMaxTravel) {
        if (elapsed <= kTapMaxMilliseconds && page.travel == 0) {
            if (page.hitNode) {
                page.selectedIndex = page.hitNode->Index;
                // The window closes the panel on the action key and then hands
                // the item to its plugin, as for Enter.
                SendMessageW(panel.Window(), WM_KEYDOWN, kContentActionKey, 0);
            } else {
                HideContentWindow(panel);
            }
        }
    } else {
        target -= FlingCount(panel);
        page.settling = true;
        HandOverProcessor();
    }
    // Choosing the item may have closed the panel before the send returned.
    if (HoldsItems(page))
        SnapTo(panel, target);
}

void EndGesture(ContentPage& page)
{
    page.penPressed = false;
    page.dragging = false;
    page.tapAction = false;
}

}  // namespace

void PenDown(ContentPanel& panel, INT x, INT y)
{
    ContentPage& page = panel.page;
    if (!HoldsItems(page))
        return;
    const INT oldX = page.penDownX;
    const INT oldY = page.penDownY;
    page.penDownX = x;
    page.penDownY = y;
    if (page.travel != 0)
        GrabRow(panel, x, y);
    else
        PressRow(panel, x, y);
    // While a fling settles, a pen-down outside the drag zone is ignored.
    if (!page.dragging && page.settling) {
        page.penPressed = false;
        page.penDownX = oldX;
        page.penDownY = oldY;
    }
}

void PenMove(ContentPanel& panel, INT x, INT y)
{
    ContentPage& page = panel.page;
    if (!page.penPressed || !HoldsItems(page))
        return;
    // Only the two newest positions are ever read.
    page.xSamples.push_front(x);
    if (page.xSamples.size() > 2)
        page.xSamples.pop_back();
    const INT offset = page.dragging ? x - page.travel - page.penDownX : 0;
    if (!page.dragging && page.settling)
        return;
    // The row follows the pen; without a drag the page is redrawn in place.
    PresentPage(panel, offset, x, y);
}

void PenUp(ContentPanel& panel, INT x, INT /*y*/)
{
    ContentPage& page = panel.page;
    if (HoldsItems(page)) {
        if (page.dragging)
            EndDrag(panel, x);
        else if (page.tapAction)
            HideContentWindow(panel);
    }
    EndGesture(page);
}

}  // namespace vantoro
