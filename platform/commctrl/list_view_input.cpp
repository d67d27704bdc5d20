// A list view under the pen and the keys: a tap selects its row (or, on
// a check box, turns it over), the arrows move the selection through the
// view's rows and the view scrolls to keep it in sight; the parent hears of
// clicks, activation and every key.
#include "commctrl/list_view.h"
#include "protocol/protocol.h"

#include <ce/kernel.h>

#include <algorithm>

namespace ce {

namespace {

POINT PositionOf(LPARAM position)
{
    return POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

// The check box's two state images: 1 clear, 2 checked.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

// A second tap on the same row within the platform's double-click time is a
// double tap; the device reports no double clicks, so the view tells them.
constexpr DWORD kDoubleTapMs = 500;

}  // namespace

// A tap on nothing clears the selection; Control turns one row over in a
// multiple selection; a tap on a check box turns it over and leaves the
// selection alone.
void ListView::OnPenDown(LPARAM position, WPARAM keys)
{
    if (GetFocus() != window_)
        SetFocus(window_);
    LVHITTESTINFO hit{};
    hit.pt = PositionOf(position);
    if (hit.pt.y < headerHeight_) {
        OnHeaderTap(hit.pt.x);
        return;
    }
    const int index = HitTest(hit);
    const DWORD now = GetTickCount();
    if (index >= 0 && index == lastTap_ && now - lastTapTime_ <= kDoubleTapMs) {
        lastTap_ = -1;
        OnDoubleTap(index, hit.pt);
        return;
    }
    lastTap_ = index;
    lastTapTime_ = now;
    pressed_ = index;
    SetCapture(window_);
    if (index < 0) {
        ClearSelection();
    } else if ((hit.flags & LVHT_ONITEMSTATEICON) && HasCheckBoxes()) {
        ToggleCheck(index);
    } else if ((keys & MK_CONTROL) && !(style_ & LVS_SINGLESEL)) {
        ChangeState(index, (model_.At(index).state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        model_.SetMark(index);
    } else {
        SelectOnly(index);
    }
}

// A tap on the header names its column with LVN_COLUMNCLICK; the program
// sorts, if it likes.
void ListView::OnHeaderTap(int x)
{
    int right = client_.left - origin_.x;
    for (size_t column = 0; column < model_.columns.size(); ++column) {
        right += model_.columns[column].width;
        if (x < right) {
            NMLISTVIEW info{};
            info.iItem = -1;
            info.iSubItem = static_cast<int>(column);
            info.ptAction = POINT{x, 0};
            Notify(LVN_COLUMNCLICK, info.hdr);
            return;
        }
    }
}

// NM_CLICK names the row the pen went down on.
void ListView::OnPenUp(LPARAM position)
{
    if (pressed_ == -2)
        return;
    const int index = pressed_;
    pressed_ = -2;
    if (GetCapture() == window_)
        ReleaseCapture();
    NotifyActivate(NM_CLICK, index, PositionOf(position));
    if (index >= 0 && (exStyle_ & LVS_EX_ONECLICKACTIVATE))
        NotifyActivate(LVN_ITEMACTIVATE, index, PositionOf(position));
}

// The second tap of a double tap activates its row; its lifting is no
// click of its own.
void ListView::OnDoubleTap(int index, POINT at)
{
    NotifyActivate(NM_DBLCLK, index, at);
    NotifyActivate(LVN_ITEMACTIVATE, index, at);
}

void ListView::ToggleCheck(int index)
{
    const bool checked = (model_.At(index).state & LVIS_STATEIMAGEMASK) == kChecked;
    ChangeState(index, checked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
}

// The row a movement key goes to from the focused row; from no focus every
// key goes to the first row. -1 where the key moves nothing.
int ListView::KeyTarget(WPARAM key) const
{
    const int count = model_.Count();
    const int from = model_.Focus();
    if (count == 0)
        return -1;
    if (from < 0)
        return 0;
    const int page = View() == LVS_REPORT ? PageRows() : PerLine();
    int step = 0;
    switch (key) {
    case VK_UP: step = Step(LVNI_ABOVE); break;
    case VK_DOWN: step = Step(LVNI_BELOW); break;
    case VK_LEFT: step = Step(LVNI_TOLEFT); break;
    case VK_RIGHT: step = Step(LVNI_TORIGHT); break;
    case VK_PRIOR: step = -std::max(1, page - 1); break;
    case VK_NEXT: step = std::max(1, page - 1); break;
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return -1;
    }
    if (step == 0 || from + step < 0 || from + step >= count)
        return (key == VK_PRIOR || key == VK_NEXT) && step ? std::clamp(from + step, 0, count - 1) : -1;
    return from + step;
}

// Every key is told first; Enter and the device's action key activate the
// focused row, Space turns its check box over (or selects it), Left and
// Right scroll a report.
void ListView::OnKey(WPARAM key)
{
    NMLVKEYDOWN told{};
    told.wVKey = static_cast<WORD>(key);
    Notify(LVN_KEYDOWN, told.hdr);
    const int focus = model_.Focus();
    if ((key == VK_RETURN || key == cedev::kActionKey) && focus >= 0) {
        NotifyActivate(LVN_ITEMACTIVATE, focus, POINT{-1, -1});
    } else if (key == VK_SPACE && focus >= 0) {
        HasCheckBoxes() ? ToggleCheck(focus) : SelectOnly(focus);
    } else if (View() == LVS_REPORT && (key == VK_LEFT || key == VK_RIGHT)) {
        ScrollBy(key == VK_LEFT ? -rowHeight_ : rowHeight_, 0);
    } else if (const int target = KeyTarget(key); target >= 0) {
        SelectOnly(target);
    }
}

void ListView::OnFocus(bool focused)
{
    focused_ = focused;
    const int focus = model_.Focus();
    if (model_.SelectedCount() > 0)
        InvalidateRect(window_, nullptr, TRUE);
    else if (focus >= 0)
        RedrawRows(focus, focus);
    NMHDR told{};
    Notify(focused ? NM_SETFOCUS : NM_KILLFOCUS, told);
}

}  // namespace ce
