// Drawing the page at an offset: the item drawing's frame of the page state,
// with the outputs the caller keeps.
#include "ContentPanel.h"

#include "Vantoro.h"

namespace vantoro {

void DrawPageAt(CVantoro& host, INT offset, INT penX, INT penY, PageOutputs outputs)
{
    ContentPage& page = host.page;
    INT scratchOffset = 0;
    CVantoroNode** nearest = outputs == PageOutputs::NoNearest ? nullptr : &page.nearestNode;
    INT* anchorOffset = outputs == PageOutputs::ScratchOffset ? &scratchOffset : &page.anchorOffset;
    // A page of one node has no strip; one left from an earlier page is not
    // this page's.
    LPDIRECTDRAWSURFACE strip = page.nodeCount >= 2 ? page.itemStrip : nullptr;
    host.DrawPage(page.pagePlugin, strip, page.drawItem, page.pageDC, offset, penX, penY, page.anchorNode,
                  page.selectedIndex, nearest, &page.hitNode, &page.tapAction, anchorOffset);
}

}  // namespace vantoro
