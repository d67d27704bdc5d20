#include "DialogLayout.h"

#include <ce/user.h>

namespace {

// One axis: the edges low and high of a control follow the dialog's edges
// from last to now as the two anchors say. With neither anchor the control
// keeps its place relative to the middle; each half is truncated on its own,
// so a width of 241 counts as 120.
void FollowAxis(LONG& low, LONG& high, bool anchorLow, bool anchorHigh, LONG lastLow, LONG lastHigh, LONG nowLow,
                LONG nowHigh)
{
    if (anchorLow && anchorHigh) {
        high += nowHigh - lastHigh;
    } else if (anchorHigh) {
        low += nowHigh - lastHigh;
        high += nowHigh - lastHigh;
    } else if (!anchorLow) {
        const LONG shift = (nowHigh - nowLow) / 2 - (lastHigh - lastLow) / 2;
        low += shift;
        high += shift;
    }
}

}  // namespace

void DialogLayout::Clear()
{
    entries_.clear();
}

void DialogLayout::Attach(HWND dialog)
{
    if (!IsWindow(dialog))
        return;
    dialog_ = dialog;
    GetClientRect(dialog, &last_);
}

bool DialogLayout::AddControl(HWND control, DWORD flags)
{
    RECT rect;
    if (!GetWindowRect(control, &rect))
        return false;
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ScreenToClient(dialog_, &topLeft);
    ScreenToClient(dialog_, &bottomRight);
    entries_.push_back({control, flags, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}});
    return true;
}

RECT DialogLayout::Follow(const Entry& entry, const RECT& now) const
{
    RECT r = entry.rect;
    FollowAxis(r.left, r.right, entry.flags & AnchorLeft, entry.flags & AnchorRight, last_.left, last_.right, now.left,
               now.right);
    FollowAxis(r.top, r.bottom, entry.flags & AnchorTop, entry.flags & AnchorBottom, last_.top, last_.bottom, now.top,
               now.bottom);
    if (entry.flags & SnapTop)
        r.top = now.top;
    if (entry.flags & SnapLeft)
        r.left = now.left;
    if (entry.flags & SnapRight)
        r.right = now.right;
    if (entry.flags & SnapBottom)
        r.bottom = now.bottom;
    return r;
}

bool DialogLayout::Relayout(BOOL repaint)
{
    RECT now;
    if (!GetClientRect(dialog_, &now))
        return false;
    for (Entry& entry : entries_) {
        entry.rect = Follow(entry, now);
        const RECT& r = entry.rect;
        MoveWindow(entry.control, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
    }
    last_ = now;
    return true;
}
