// The content window's steps on its page state: drawing the page, the
// scroll animation, the opening and closing wipes and the pen gestures. Each
// runs on the user-interface thread inside the window's message handling and
// reaches the window as host.contentWindow.
#pragma once

#include "ContentPage.h"

#include <ce/types.h>

namespace vantoro {

class CVantoro;

// The content window's second timer: nothing starts it, but when it fires
// it acts as the Enter key.
inline constexpr UINT_PTR kContentEnterTimer = 2;
// The device's action key, which chooses the selected item like Enter.
inline constexpr UINT kContentActionKey = 0x86;

// Timer 1 of the content window drives every animation: the wipes and the
// scrolling of the row.
inline constexpr UINT_PTR kAnimationTimerId = 1;

// Which of the drawing's outputs a page drawing keeps.
enum class PageOutputs {
    All,            // nearestNode, hitNode, tapAction and anchorOffset
    NoNearest,      // all but nearestNode
    ScratchOffset,  // all, but the anchor offset goes to a scratch value
};

// Draws the page at a horizontal offset with a pen point into the back
// buffer; the caller presents it.
void DrawPageAt(CVantoro& host, INT offset, INT penX, INT penY, PageOutputs outputs = PageOutputs::All);
// Presents the frame composed into the content window. After a loss of the
// drawing surfaces the frame is not shown; the page's strip and the panel
// background are drawn again for the next one.
void PresentPanel(CVantoro& host);
// Draws the page's first count nodes from first into a new item strip,
// which replaces the page's.
void BuildPageStrip(CVantoro& host, CVantoroNode* first, INT count);
void ReleaseItemStrip(ContentPage& page);

// The scroll animation.
void SelectionStep(CVantoro& host, INT direction);
void ScrollStep(CVantoro& host);
INT FlingCount(CVantoro& host);
void SnapTo(CVantoro& host, INT target);

// The wipes.
void OpeningStep(CVantoro& host, bool lagging);
void ClosingStep(CVantoro& host);

// The pen, in client coordinates.
void PenDown(CVantoro& host, INT x, INT y);
void PenMove(CVantoro& host, INT x, INT y);
void PenUp(CVantoro& host, INT x, INT y);

}  // namespace vantoro
