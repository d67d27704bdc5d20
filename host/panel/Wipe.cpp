// The opening and closing wipes: the panel background is uncovered from the
// tab strip's side over the screen as it was, and covered again towards it.
// The items are not part of the wipe frames: they appear when the opening
// ends and are gone from the first closing frame.
#include "ContentPanel.h"

#include "WindowMessages.h"

#include <ce/kernel.h>
#include <ce/user.h>

#include <algorithm>

namespace vantoro {

namespace {

INT WipeWidth(const ContentPanel& panel)
{
    return panel.metrics.screenWidth - panel.metrics.tabStripWidth;
}

// The pixels of the panel, counted from the side away from the tab strip,
// that still show the screen, when stepsCovered of the wipe's steps cover
// the panel. Without animations (no steps) a wipe has no fractions: its
// first tick already shows where it goes, the panel fully uncovered when
// opening and fully covered when closing.
INT WipeOffset(const ContentPanel& panel, INT steps, INT stepsCovered, bool opening)
{
    const INT width = WipeWidth(panel);
    if (steps <= 0)
        return opening ? 0 : width;
    const double fraction = static_cast<double>(stepsCovered) / steps;
    const INT offset = static_cast<INT>(fraction * width);
    return std::clamp(offset, 0, width);
}

void ShowWipeFrame(ContentPanel& panel, INT offset)
{
    panel.renderer.ComposeFrame(offset);
    PresentPanel(panel);
}

// The page, its message, or the first selection step when the page was
// opened with initial steps.
void CompleteOpening(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    HWND window = panel.Window();
    page.panelState = PanelState::Open;
    KillTimer(window, kAnimationTimerId);
    page.settling = false;
    if (page.loading || page.showMessage)
        panel.renderer.DrawMessage(page.messageText);
    else if (page.initialSteps > 0)
        SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    else
        DrawPageAt(panel, 0, page.penDownX, page.penDownY, PageOutputs::ScratchOffset);
    SetActiveWindow(window);
    SetFocus(window);
    PresentPanel(panel);
}

// The node chosen, if any, goes to its plugin; then the tab strip may load
// the next page. The window stays shown with the screen as it was until the
// next page opens or the panel hides.
void CompleteClosing(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    HWND window = panel.Window();
    KillTimer(window, kAnimationTimerId);
    page.settling = false;
    SendMessageW(window, UM_CONTENT_ACTIVATE, 0, reinterpret_cast<LPARAM>(page.pendingNode));
    SetEvent(panel.Host().PanelIdleEvent());
}

}  // namespace

// A late tick advances two steps, so that a slow device still ends the
// opening after about the same time. The counter may run one step past the
// end, which shows the panel fully uncovered once more.
void OpeningStep(ContentPanel& panel, bool lagging)
{
    ContentPage& page = panel.page;
    if (page.wipeStep > page.wipeSteps) {
        CompleteOpening(panel);
        return;
    }
    page.wipeStep += lagging ? 2 : 1;
    page.wipeStep = std::min(page.wipeStep, page.wipeSteps + 1);
    ShowWipeFrame(panel, WipeOffset(panel, page.wipeSteps, page.wipeSteps - page.wipeStep, true));
}

// Late ticks are not caught up while closing.
void ClosingStep(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    if (page.wipeStep > page.wipeSteps) {
        CompleteClosing(panel);
        return;
    }
    page.wipeStep += 1;
    ShowWipeFrame(panel, WipeOffset(panel, page.wipeSteps, page.wipeStep, false));
}

}  // namespace vantoro
