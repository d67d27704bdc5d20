// A list view's own vertical scroll bar (WS_VSCROLL): it shows while the
// rows reach beyond the view and follows the view as it scrolls, in pixels
// of content; the pen on it scrolls the view through WM_VSCROLL, which the
// window manager's tracking sends to the view itself.
#include "commctrl/list_view.h"

#include <algorithm>

namespace ce {

// Told only what changed: every row inserted would otherwise redraw the bar.
// Showing or hiding the bar gives the view a new client area, and with it
// WM_SIZE, which comes back here; the guard keeps that out, and a second
// round tells the bar what the new width made of the content (the icon
// views fit fewer cells to a line).
void ListView::UpdateScrollBar()
{
    if (!bar_.Wanted() || updatingBar_)
        return;
    for (int round = 0; round < 2; ++round) {
        const RECT area = ViewArea();
        // A report scrolled to its end shows whole rows from its top, which
        // may leave room below the last: the range reaches that far.
        const int page = std::max(0, static_cast<int>(area.bottom - area.top));
        const int top = origin_.y;
        const RowScrollRange range{std::max({0, static_cast<int>(ContentSize().cy), top + page}) - 1, page, top};
        if (range == shownBar_)
            return;
        shownBar_ = range;
        updatingBar_ = true;
        bar_.Show(range, true);
        updatingBar_ = false;
    }
}

// Lines are rows (cells in the icon views), pages the view's height less
// one line, so that a line of the last page stays in sight.
void ListView::OnVScroll(WORD code)
{
    const RECT area = ViewArea();
    const int line = std::max(1, static_cast<int>(CellSize().cy));
    const int page = std::max(line, static_cast<int>(area.bottom - area.top) - line);
    if (auto y = bar_.RequestedTop(code, origin_.y, {line, page, static_cast<int>(ContentSize().cy)}))
        ScrollTo(POINT{origin_.x, *y});
}

}  // namespace ce
