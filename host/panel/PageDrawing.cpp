// The page's frames: the renderer's drawing of the page state, with the
// outputs the caller keeps, its presentation, and the page's item strip.
#include "ContentPanel.h"

#include <utility>

namespace vantoro {

namespace {

// A lost item strip has lost its drawing; the page's nodes are drawn into a
// new one while the page still holds them.
void RecoverItemStrip(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    if (!page.itemStrip || page.itemStrip->IsLost() == DD_OK)
        return;
    ReleaseItemStrip(page);
    if (page.firstNode && page.nodeCount >= 2)
        BuildPageStrip(panel, page.firstNode, page.nodeCount);
}

}  // namespace

void DrawPageAt(ContentPanel& panel, INT offset, INT penX, INT penY, PageOutputs outputs)
{
    ContentPage& page = panel.page;
    PageFrameInput input;
    input.plugin = page.pagePlugin;
    // A page of one node has no strip; one left from an earlier page is not
    // this page's.
    input.strip = page.nodeCount >= 2 ? page.itemStrip : nullptr;
    input.draw = page.drawItem;
    input.bitmapDc = page.pageDC;
    input.scroll = offset;
    input.pen = POINT{penX, penY};
    input.referenceNode = page.anchorNode;
    input.selectedIndex = page.selectedIndex;
    PageFrameOutput output;
    if (!panel.renderer.DrawPage(input, output))
        return;
    if (outputs != PageOutputs::NoNearest && output.nearest)
        page.nearestNode = output.nearest;
    page.hitNode = output.hit;
    page.tapAction = output.spare;
    if (outputs != PageOutputs::ScratchOffset)
        page.anchorOffset = output.anchorOffset;
}

void PresentPanel(ContentPanel& panel)
{
    if (!panel.renderer.PresentFrame(panel.Window()))
        return;
    RecoverItemStrip(panel);
    panel.renderer.RebuildBackground();
}

void BuildPageStrip(ContentPanel& panel, CVantoroNode* first, INT count)
{
    ContentPage& page = panel.page;
    // The page has no strip while its nodes are drawn into one.
    LPDIRECTDRAWSURFACE previous = std::exchange(page.itemStrip, nullptr);
    page.itemStrip =
        panel.renderer.BuildItemStrip(page.listPlugin, page.drawItem, page.pageDC, first, count, previous);
}

void ReleaseItemStrip(ContentPage& page)
{
    if (page.itemStrip)
        page.itemStrip->Release();
    page.itemStrip = nullptr;
}

}  // namespace vantoro
