// The list view's messages. The questions (LVM_GETITEMCOUNT, LVM_GETITEMW,
// LVM_GETITEMTEXTW, LVM_GETNEXTITEM, LVM_GETITEMRECT, LVM_HITTEST) change
// nothing, so a window dump may ask them of any list view.
#include "commctrl/common_classes.h"
#include "commctrl/list_view.h"
#include "user/control_state.h"

#include <ce/dialogs.h>

#include <algorithm>

namespace ce {

namespace {

constexpr UINT kNonStateFields = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT;

template <class Record>
Record* Pointer(LPARAM lParam)
{
    return reinterpret_cast<Record*>(lParam);
}

}  // namespace

std::optional<LRESULT> ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto answer = RowMessage(message, wParam, lParam))
        return answer;
    if (auto answer = ColumnMessage(message, wParam, lParam))
        return answer;
    if (auto answer = StateMessage(message, wParam, lParam))
        return answer;
    if (auto answer = ViewMessage(message, wParam, lParam))
        return answer;
    return WindowMessage(message, wParam, lParam);
}

std::optional<LRESULT> ListView::RowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return model_.Count();
    case LVM_INSERTITEMW:
        return lParam ? InsertRow(*Pointer<const LVITEMW>(lParam)) : -1;
    case LVM_DELETEITEM:
        return DeleteRow(index);
    case LVM_DELETEALLITEMS:
        DeleteAllRows();
        UpdateScrollBar();
        return TRUE;
    case LVM_GETITEMW:
        return lParam ? GetItem(*Pointer<LVITEMW>(lParam)) : FALSE;
    case LVM_SETITEMW:
        return lParam ? SetItem(*Pointer<const LVITEMW>(lParam)) : FALSE;
    case LVM_GETITEMTEXTW:
        return lParam ? GetItemText(index, *Pointer<LVITEMW>(lParam)) : 0;
    case LVM_SETITEMTEXTW:
        return lParam ? SetItemText(index, *Pointer<const LVITEMW>(lParam)) : FALSE;
    case LVM_FINDITEMW:
        return lParam ? model_.Find(index, *Pointer<const LVFINDINFOW>(lParam)) : -1;
    case LVM_SORTITEMS:
        return Sort(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> ListView::StateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_SETITEMSTATE: {
        const auto* item = Pointer<const LVITEMW>(lParam);
        if (!item)
            return FALSE;
        if (index == -1)
            return ChangeAll(item->state, item->stateMask);
        return model_.Valid(index) && ChangeState(index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return model_.Valid(index) ? model_.At(index).state & static_cast<UINT>(lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
        return model_.SelectedCount();
    case LVM_GETNEXTITEM:
        return GetNextItem(index, static_cast<UINT>(lParam));
    case LVM_GETSELECTIONMARK:
        return model_.Mark();
    case LVM_SETSELECTIONMARK: {
        const int was = model_.Mark();
        model_.SetMark(model_.Valid(static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1);
        return was;
    }
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> ListView::ViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_SETIMAGELIST:
        return SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? normal_ : wParam == LVSIL_SMALL ? small_
                                         : wParam == LVSIL_STATE  ? state_ : nullptr);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle_;
    case LVM_GETITEMRECT:
        return GetItemRect(index, Pointer<RECT>(lParam));
    case LVM_HITTEST:
        return lParam ? HitTest(*Pointer<LVHITTESTINFO>(lParam)) : -1;
    case LVM_REDRAWITEMS:
        RedrawRows(index, static_cast<int>(lParam));
        return TRUE;
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(index, lParam != 0);
    case LVM_SCROLL:
        return ScrollBy(index, static_cast<int>(lParam));
    case LVM_GETTOPINDEX:
        return View() == LVS_REPORT || View() == LVS_LIST ? TopIndex() : 0;
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage();
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> ListView::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting fills the background itself
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        Measure();
        ScrollTo(origin_);
        if (LOWORD(lParam))
            InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        GetClientRect(window_, &client_);
        ScrollTo(origin_);
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
            style_ = Pointer<const STYLESTRUCT>(lParam)->styleNew;
            if (style_ & WS_VSCROLL)
                bar_.Want();
            Measure();
            origin_ = POINT{};
            InvalidateRect(window_, nullptr, TRUE);
            UpdateScrollBar();
        }
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        OnPenDown(lParam, wParam);
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(lParam);
        return 0;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    default:
        return std::nullopt;
    }
}

LRESULT ListView::GetItem(LVITEMW& item) const
{
    if (!model_.Valid(item.iItem))
        return FALSE;
    const ListViewRow& row = model_.At(item.iItem);
    if (item.mask & LVIF_TEXT)
        CopyText(model_.Text(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
    if (item.iSubItem != 0)
        return TRUE;
    if (item.mask & LVIF_IMAGE)
        item.iImage = row.image;
    if (item.mask & LVIF_PARAM)
        item.lParam = row.data;
    if (item.mask & LVIF_STATE)
        item.state = row.state & item.stateMask;
    if (item.mask & LVIF_INDENT)
        item.iIndent = row.indent;
    return TRUE;
}

// A subitem has only its text. The row's own fields change as its state
// does: the parent is asked with LVN_ITEMCHANGING and told with
// LVN_ITEMCHANGED, naming the fields in uChanged.
LRESULT ListView::SetItem(const LVITEMW& item)
{
    if (!model_.Valid(item.iItem) || item.iSubItem < 0)
        return FALSE;
    const int index = item.iItem;
    if (item.iSubItem > 0 || !(item.mask & kNonStateFields)) {
        if (item.mask & LVIF_TEXT)
            model_.SetText(index, item.iSubItem, item.pszText ? item.pszText : u"");
    } else {
        const UINT state = model_.At(index).state;
        if (NotifyRow(LVN_ITEMCHANGING, index, state, state, item.mask & kNonStateFields))
            return FALSE;
        ListViewRow& row = model_.At(index);
        if (item.mask & LVIF_TEXT)
            model_.SetText(index, 0, item.pszText ? item.pszText : u"");
        row.image = (item.mask & LVIF_IMAGE) ? item.iImage : row.image;
        row.data = (item.mask & LVIF_PARAM) ? item.lParam : row.data;
        row.indent = (item.mask & LVIF_INDENT) ? item.iIndent : row.indent;
        NotifyRow(LVN_ITEMCHANGED, index, state, state, item.mask & kNonStateFields);
    }
    RedrawRows(index, index);
    return (item.mask & LVIF_STATE) && item.iSubItem == 0 ? ChangeState(index, item.state, item.stateMask) : TRUE;
}

LRESULT ListView::GetItemText(int index, LVITEMW& item) const
{
    if (!model_.Valid(index))
        return 0;
    return CopyText(model_.Text(index, item.iSubItem), item.pszText, item.cchTextMax);
}

LRESULT ListView::SetItemText(int index, const LVITEMW& item)
{
    LVITEMW text{};
    text.mask = LVIF_TEXT;
    text.iItem = index;
    text.iSubItem = item.iSubItem;
    text.pszText = item.pszText;
    return SetItem(text);
}

LRESULT ListView::SetImageList(WPARAM which, HIMAGELIST list)
{
    HIMAGELIST* slot = which == LVSIL_NORMAL ? &normal_ : which == LVSIL_SMALL ? &small_
                       : which == LVSIL_STATE ? &state_ : nullptr;
    if (!slot)
        return 0;
    HIMAGELIST was = *slot;
    *slot = list;
    Measure();
    ScrollTo(origin_);
    InvalidateRect(window_, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(was);
}

// A mask of 0 changes every extended style. Check boxes, once turned on,
// give every row without a state image the clear box.
LRESULT ListView::SetExtendedStyle(DWORD mask, DWORD style)
{
    const DWORD was = exStyle_;
    if (mask == 0)
        mask = ~0u;
    exStyle_ = (exStyle_ & ~mask) | (style & mask);
    if ((exStyle_ & ~was) & LVS_EX_CHECKBOXES)
        for (int index = 0; index < model_.Count(); ++index)
            if (!(model_.At(index).state & LVIS_STATEIMAGEMASK))
                model_.SetState(index, model_.At(index).state | INDEXTOSTATEIMAGEMASK(1));
    Measure();
    ScrollTo(origin_);
    InvalidateRect(window_, nullptr, TRUE);
    return was;
}

LRESULT ListView::GetItemRect(int index, RECT* rect) const
{
    if (!rect || !model_.Valid(index))
        return FALSE;
    *rect = Part(index, static_cast<int>(rect->left));
    return TRUE;
}

// The state bits asked for are LVIS_ bits; a direction from no row finds nothing.
LRESULT ListView::GetNextItem(int start, UINT flags) const
{
    const UINT state = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    if (direction && !model_.Valid(start))
        return -1;
    return model_.Next(start, state, Step(direction));
}

LRESULT ListView::Sort(PFNLVCOMPARE compare, LPARAM context)
{
    if (!compare)
        return FALSE;
    model_.Sort(compare, context);
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT CALLBACK ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulControlProcedure<ListView>(window, message, wParam, lParam);
}

}  // namespace ce
