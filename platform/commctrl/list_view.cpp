// The "SysListView32" class: its rows' state changes and what its parent
// hears of them through WM_NOTIFY, in the platform's order.
#include "commctrl/list_view.h"

#include <ce/commctrl.h>

#include <algorithm>

namespace ce {

namespace {

constexpr UINT kSelection = LVIS_FOCUSED | LVIS_SELECTED;
// State image index of a check box: 1 clear, 2 checked.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

}  // namespace

ListView::ListView(HWND window, const CREATESTRUCTW& create)
    : window_(window),
      parent_(create.hwndParent),
      id_(static_cast<UINT>(reinterpret_cast<UINT_PTR>(create.hMenu))),
      style_(static_cast<DWORD>(create.style)),
      bar_(window, (create.style & WS_VSCROLL) != 0, /*keepWhileFitting=*/false)
{
    GetClientRect(window, &client_);
    Measure();
    shownBar_.last = -1;  // tells the bar at once, hiding it while there are no rows
    UpdateScrollBar();
}

// ---- Notifications ---------------------------------------------------------

LRESULT ListView::Notify(UINT code, NMHDR& header) const
{
    header.hwndFrom = window_;
    header.idFrom = id_;
    header.code = code;
    return SendMessageW(parent_, WM_NOTIFY, id_, reinterpret_cast<LPARAM>(&header));
}

LRESULT ListView::NotifyRow(UINT code, int index, UINT newState, UINT oldState, UINT changed) const
{
    NMLISTVIEW info{};
    info.iItem = index;
    info.uNewState = newState;
    info.uOldState = oldState;
    info.uChanged = changed;
    info.ptAction = POINT{-1, -1};
    info.lParam = model_.Valid(index) ? model_.At(index).data : 0;
    return Notify(code, info.hdr);
}

void ListView::NotifyActivate(UINT code, int index, POINT at) const
{
    NMITEMACTIVATE info{};
    info.iItem = index;
    info.ptAction = at;
    info.lParam = model_.Valid(index) ? model_.At(index).data : 0;
    info.uKeyFlags = (GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0);
    Notify(code, info.hdr);
}

// ---- State changes ---------------------------------------------------------

// One row's state becomes `state`; the parent may refuse beforehand unless
// the row is going away.
bool ListView::ChangeRow(int index, UINT state, bool mayRefuse)
{
    const UINT was = model_.At(index).state;
    if (state == was)
        return true;
    if (NotifyRow(LVN_ITEMCHANGING, index, state, was, LVIF_STATE) && mayRefuse)
        return false;
    model_.SetState(index, state);
    RedrawRows(index, index);
    NotifyRow(LVN_ITEMCHANGED, index, state, was, LVIF_STATE);
    return true;
}

// Before a row gains the focus, the focused row loses it; before it gains
// the selection in a single-selection view, the selected row loses that.
// A row that loses both hears of it once.
void ListView::HandOver(int gaining, UINT gained)
{
    const int focused = (gained & LVIS_FOCUSED) ? model_.Focus() : -1;
    const bool single = (gained & LVIS_SELECTED) && (style_ & LVS_SINGLESEL);
    const int selected = single ? model_.Next(-1, LVIS_SELECTED, 1) : -1;
    auto lose = [&](int loser) {
        if (loser < 0 || loser == gaining)
            return;
        const UINT lost = (loser == focused ? LVIS_FOCUSED : 0) | (loser == selected ? LVIS_SELECTED : 0);
        ChangeRow(loser, model_.At(loser).state & ~lost);
    };
    const int first = std::min(focused, selected);
    const int second = std::max(focused, selected);
    lose(first);
    if (second != first)
        lose(second);
}

bool ListView::ChangeState(int index, UINT state, UINT mask)
{
    const UINT was = model_.At(index).state;
    const UINT now = (was & ~mask) | (state & mask);
    HandOver(index, now & ~was & kSelection);
    return ChangeRow(index, now);
}

// Index -1 of LVM_SETITEMSTATE: each row in turn. Focus belongs to one row
// and a single-selection view selects one, so neither is given to all.
bool ListView::ChangeAll(UINT state, UINT mask)
{
    const UINT one = LVIS_FOCUSED | ((style_ & LVS_SINGLESEL) ? LVIS_SELECTED : 0);
    mask &= ~(state & one);
    bool all = true;
    for (int index = 0; index < model_.Count(); ++index)
        all = ChangeState(index, state, mask) && all;
    return all;
}

void ListView::ClearSelection()
{
    for (int index = model_.Next(-1, LVIS_SELECTED, 1); index >= 0; index = model_.Next(index, LVIS_SELECTED, 1))
        ChangeRow(index, model_.At(index).state & ~LVIS_SELECTED);
}

void ListView::SelectOnly(int index)
{
    if (!(style_ & LVS_SINGLESEL))
        for (int other = model_.Next(-1, LVIS_SELECTED, 1); other >= 0; other = model_.Next(other, LVIS_SELECTED, 1))
            if (other != index)
                ChangeRow(other, model_.At(other).state & ~LVIS_SELECTED);
    ChangeState(index, kSelection, kSelection);
    model_.SetMark(index);
    EnsureVisible(index, false);
}

// ---- Rows coming and going -------------------------------------------------

// The row goes in without its focus and selection; those are then given as
// any change is, so the parent hears LVN_ITEMCHANGING and LVN_ITEMCHANGED
// before LVN_INSERTITEM.
int ListView::InsertRow(const LVITEMW& item)
{
    if (item.iSubItem != 0)
        return -1;
    ListViewRow row;
    if ((item.mask & LVIF_TEXT) && item.pszText)
        row.texts.emplace_back(item.pszText);
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.data = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = item.iIndent;
    const UINT state = (item.mask & LVIF_STATE) ? item.state & item.stateMask : 0;
    row.state = state | (HasCheckBoxes() && !(state & LVIS_STATEIMAGEMASK) ? kUnchecked : 0);
    int index = item.iItem;
    if (style_ & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
        index = model_.SortedPosition(row.texts.empty() ? u"" : row.texts.front(), style_ & LVS_SORTDESCENDING);
    index = model_.Insert(index, std::move(row));
    if (state & kSelection)
        ChangeState(index, state, kSelection);
    RedrawFrom(index);
    UpdateScrollBar();
    NotifyRow(LVN_INSERTITEM, index);
    return index;
}

// A row that goes loses its focus and selection first, with notifications
// it cannot refuse; the focus is then nowhere and the selection mark passes
// to the row that takes its place.
bool ListView::DeleteRow(int index)
{
    if (!model_.Valid(index))
        return false;
    const UINT state = model_.At(index).state;
    if (state & kSelection)
        ChangeRow(index, state & ~kSelection, false);
    const int count = model_.Count();
    NotifyRow(LVN_DELETEITEM, index);
    if (model_.Count() != count)
        return false;  // the parent changed the rows while it was told
    model_.Erase(index);
    RedrawFrom(index);
    ScrollBy(0, 0);
    return true;
}

// A parent that answers LVN_DELETEALLITEMS with TRUE is not told of each row.
void ListView::DeleteAllRows()
{
    if (model_.Count() == 0)
        return;
    if (!NotifyRow(LVN_DELETEALLITEMS, -1))
        for (int index = 0; index < model_.Count(); ++index)
            NotifyRow(LVN_DELETEITEM, index);
    model_.Clear();
    origin_ = POINT{};
    InvalidateRect(window_, nullptr, TRUE);
}

void ListView::OnDestroy()
{
    DeleteAllRows();
    if (!(style_ & LVS_SHAREIMAGELISTS)) {
        for (HIMAGELIST list : {normal_, small_, state_})
            if (list)
                ImageList_Destroy(list);
    }
    normal_ = small_ = state_ = nullptr;
}

}  // namespace ce
