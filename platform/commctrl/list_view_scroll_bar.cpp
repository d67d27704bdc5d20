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
    if (!scrollBar_ || updatingBar_)
        return;
    for (int round = 0; round < 2; ++round) {
        const RECT area = ViewArea();
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A report scrolled to its end shows whole rows from its top, which
        // may leave room below the last: the range reaches that far.
        const int page = std::max(0, static_cast<int>(area.bottom - area.top));
        info.nMax = std::max({0, static_cast<int>(ContentSize().cy), static_cast<int>(origin_.y) + page}) - 1;
        info.nPage = static_cast<UINT>(page);
        info.nPos = origin_.y;
        if (info.nMax == shownBar_.nMax && info.nPage == shownBar_.nPage && info.nPos == shownBar_.nPos)
            return;
        shownBar_ = info;
        updatingBar_ = true;
        SetScrollInfo(window_, SB_VERT, &info, TRUE);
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
    int y = origin_.y;
    switch (code) {
    case SB_LINEUP: y -= line; break;
    case SB_LINEDOWN: y += line; break;
    case SB_PAGEUP: y -= page; break;
    case SB_PAGEDOWN: y += page; break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = ContentSize().cy; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The whole 32-bit position, where wParam holds only 16 bits of it.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(window_, SB_VERT, &info))
            return;
        y = info.nTrackPos;
        break;
    }
    default: return;  // SB_ENDSCROLL
    }
    ScrollTo(POINT{origin_.x, y});
}

}  // namespace ce
