// The vertical bar (WS_VSCROLL) of a control whose rows scroll under it:
// the list box's items, the list view's rows and cells. The bar counts in
// the control's own unit of scrolling (an item, a pixel): its page is what
// the view holds and its thumb the top of the view. The pen on the bar comes
// back to the control as WM_VSCROLL, a request for a new top.
#pragma once

#include <ce/user.h>

#include <optional>

namespace ce {

// What the bar shows, in the control's units.
struct RowScrollRange {
    int last = 0;  // the last position: the extent of the rows less one
    int page = 0;  // positions in view
    int top = 0;   // the first position in view

    bool operator==(const RowScrollRange&) const = default;
};

// How far each request of the bar moves the top, in the control's units.
struct RowScrollSteps {
    int line;    // SB_LINEUP, SB_LINEDOWN
    int page;    // SB_PAGEUP, SB_PAGEDOWN
    int bottom;  // SB_BOTTOM; the control keeps its last page full
};

class RowScrollBar {
public:
    // `wanted`: the control was given WS_VSCROLL, and the bar follows its
    // rows. While all of them are in view the bar goes, and WS_VSCROLL with
    // it, unless `keepWhileFitting` (LBS_DISABLENOSCROLL) leaves it, grey.
    RowScrollBar(HWND window, bool wanted, bool keepWhileFitting);

    bool Wanted() const { return wanted_; }
    // A later style with WS_VSCROLL: the bar follows the rows from now on,
    // whatever the style says once the bar has gone.
    void Want() { wanted_ = true; }
    // Tells the bar; `redraw` draws it at once, where the control would
    // otherwise draw it with its rows.
    void Show(const RowScrollRange& range, bool redraw) const;
    // The top a WM_VSCROLL request asks for, before the control limits it;
    // nothing for SB_ENDSCROLL.
    std::optional<int> RequestedTop(WORD request, int top, const RowScrollSteps& steps) const;

private:
    std::optional<int> TrackPosition() const;

    HWND window_;
    bool wanted_;
    bool keepWhileFitting_;
};

}  // namespace ce
