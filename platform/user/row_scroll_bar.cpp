// The bar that a list box and a list view keep over their rows.
#include "user/row_scroll_bar.h"

namespace ce {

RowScrollBar::RowScrollBar(HWND window, bool wanted, bool keepWhileFitting)
    : window_(window), wanted_(wanted), keepWhileFitting_(keepWhileFitting)
{
}

void RowScrollBar::Show(const RowScrollRange& range, bool redraw) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keepWhileFitting_ ? SIF_DISABLENOSCROLL : 0u);
    info.nMax = range.last;
    info.nPage = static_cast<UINT>(range.page);
    info.nPos = range.top;
    SetScrollInfo(window_, SB_VERT, &info, redraw);
}

std::optional<int> RowScrollBar::RequestedTop(WORD request, int top, const RowScrollSteps& steps) const
{
    switch (request) {
    case SB_LINEUP: return top - steps.line;
    case SB_LINEDOWN: return top + steps.line;
    case SB_PAGEUP: return top - steps.page;
    case SB_PAGEDOWN: return top + steps.page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return steps.bottom;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return TrackPosition();
    default: return std::nullopt;  // SB_ENDSCROLL
    }
}

// The whole 32-bit position, read from the bar: the message's 16 bits
// cannot name every position of a long list.
std::optional<int> RowScrollBar::TrackPosition() const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (!GetScrollInfo(window_, SB_VERT, &info))
        return std::nullopt;
    return info.nTrackPos;
}

}  // namespace ce
