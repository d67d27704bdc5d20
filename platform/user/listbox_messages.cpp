// The "ListBox" class's messages: its procedure, the LB_ messages a program
// sends, and the pen and keys of the user.
#include "user/control_state.h"
#include "user/listbox.h"
#include "user/system_classes.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/kernel.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ce {

namespace {

// A second tap on the same item within the platform's double-click time is a
// double tap; the list box tells it itself, as its class asks for no
// double clicks.
constexpr DWORD kDoubleTapMs = 500;
constexpr int kMaxItemHeight = 255;   // the largest row LB_SETITEMHEIGHT takes
// Without strings an item's "text" is its data, and LB_GETTEXT copies that.
constexpr int kDataChars = sizeof(ULONG_PTR) / sizeof(WCHAR);

POINT PointOf(LPARAM lParam)
{
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

ListItem MakeItem(bool hasStrings, LPARAM lParam)
{
    ListItem item;
    if (hasStrings)
        item.text = reinterpret_cast<LPCWSTR>(lParam);
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    return item;
}

}  // namespace

std::optional<LRESULT> ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills every pixel
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (!(style_ & LBS_OWNERDRAWFIXED))
            itemHeight_ = std::clamp(FontHeight(font_), 1, kMaxItemHeight);
        SetTop(top_);
        UpdateScrollBar();
        if (lParam)
            InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        client_ = {0, 0, LOWORD(lParam), HIWORD(lParam)};
        SetTop(top_);
        UpdateScrollBar();
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam));
        return 0;
    default:
        break;
    }
    if (auto r = ItemMessage(message, wParam, lParam))
        return r;
    if (auto r = SelectionMessage(message, wParam, lParam))
        return r;
    if (auto r = ViewMessage(message, wParam, lParam))
        return r;
    return InputMessage(message, wParam, lParam);
}

void ListBox::MeasureItems()
{
    if (!(style_ & LBS_OWNERDRAWFIXED))
        return;
    RECT client;
    GetClientRect(window_, &client);
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, id_, 0, static_cast<UINT>(client.right),
                              static_cast<UINT>(itemHeight_), 0};
    SendMessageW(owner_, WM_MEASUREITEM, id_, reinterpret_cast<LPARAM>(&measure));
    itemHeight_ = std::clamp(static_cast<int>(measure.itemHeight), 1, kMaxItemHeight);
}

// ---- Items --------------------------------------------------------------------

std::optional<LRESULT> ListBox::ItemMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return AddString(lParam);
    case LB_INSERTSTRING:
        return InsertString(index, lParam);
    case LB_DELETESTRING:
        return DeleteString(index);
    case LB_RESETCONTENT:
        ResetContent();
        return LB_OKAY;
    case LB_GETCOUNT:
        return model_.Count();
    case LB_GETTEXT:
        return GetText(index, lParam);
    case LB_GETTEXTLEN:
        return GetTextLength(index);
    case LB_GETITEMDATA:
        return model_.Valid(index) ? static_cast<LRESULT>(model_.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
        return model_.SetData(index, static_cast<ULONG_PTR>(lParam)) ? LB_OKAY : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(index, lParam, message == LB_FINDSTRINGEXACT);
    default:
        return std::nullopt;
    }
}

// Owner-drawn lists without strings are sorted by their owner.
int ListBox::CompareOwnerItems(const ListItem& added, int listed) const
{
    COMPAREITEMSTRUCT compare{};
    compare.CtlType = ODT_LISTBOX;
    compare.CtlID = id_;
    compare.hwndItem = window_;
    compare.itemID1 = static_cast<UINT>(-1);  // not in the list yet
    compare.itemData1 = added.data;
    compare.itemID2 = static_cast<UINT>(listed);
    compare.itemData2 = model_.At(listed).data;
    return static_cast<int>(SendMessageW(owner_, WM_COMPAREITEM, id_, reinterpret_cast<LPARAM>(&compare)));
}

LRESULT ListBox::AddString(LPARAM lParam)
{
    if (model_.HasStrings() && !lParam)
        return LB_ERR;
    ListItem item = MakeItem(model_.HasStrings(), lParam);
    int index;
    if (!(style_ & LBS_SORT))
        index = model_.Insert(-1, std::move(item));
    else if (model_.HasStrings())
        index = model_.AddSortedIgnoringCase(std::move(item));
    else
        index = model_.AddSorted(std::move(item), [this](const ListItem& added, int listed) {
            return CompareOwnerItems(added, listed);
        });
    ShowInsertion(index);
    return index;
}

// An item below the rows in view changes none of them, only the bar: a
// long list filled in order is not painted again for every item.
void ListBox::ShowInsertion(int index)
{
    if (index < top_ + RowsInView())
        InvalidateRect(window_, nullptr, TRUE);
    UpdateScrollBar();
}

LRESULT ListBox::InsertString(int index, LPARAM lParam)
{
    if (model_.HasStrings() && !lParam)
        return LB_ERR;
    const int at = model_.Insert(index, MakeItem(model_.HasStrings(), lParam));
    if (at != LB_ERR)
        ShowInsertion(at);
    return at;
}

// The owner frees what it keeps for an item that has no string of its own.
void ListBox::SendDeleteItem(int index) const
{
    if (!(style_ & LBS_OWNERDRAWFIXED) || model_.HasStrings())
        return;
    DELETEITEMSTRUCT deleted{ODT_LISTBOX, id_, static_cast<UINT>(index), window_, model_.At(index).data};
    SendMessageW(owner_, WM_DELETEITEM, id_, reinterpret_cast<LPARAM>(&deleted));
}

LRESULT ListBox::DeleteString(int index)
{
    if (!model_.Valid(index))
        return LB_ERR;
    SendDeleteItem(index);
    const int left = model_.Remove(index);
    SetTop(top_);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateScrollBar();
    return left;
}

void ListBox::ResetContent()
{
    for (int i = 0; i < model_.Count(); ++i)
        SendDeleteItem(i);
    model_.Clear();
    top_ = 0;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateScrollBar();
}

LRESULT ListBox::GetText(int index, LPARAM buffer) const
{
    if (!model_.Valid(index) || !buffer)
        return LB_ERR;
    if (!model_.HasStrings()) {
        const ULONG_PTR data = model_.At(index).data;
        std::memcpy(reinterpret_cast<void*>(buffer), &data, sizeof data);
        return kDataChars;
    }
    const std::u16string& text = model_.At(index).text;
    std::memcpy(reinterpret_cast<WCHAR*>(buffer), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::GetTextLength(int index) const
{
    if (!model_.Valid(index))
        return LB_ERR;
    return model_.HasStrings() ? static_cast<LRESULT>(model_.At(index).text.size()) : kDataChars;
}

int ListBox::Find(int start, LPARAM key, bool exact) const
{
    if (!model_.HasStrings())
        return model_.FindData(start, static_cast<ULONG_PTR>(key));
    return model_.FindString(start, reinterpret_cast<LPCWSTR>(key), exact);
}

// ---- Selection ----------------------------------------------------------------

std::optional<LRESULT> ListBox::SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool single = model_.Mode() == ListModel::Selection::Single;
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LB_GETCURSEL:
        return single ? model_.Current() : model_.Caret();
    case LB_SETCURSEL:
        return single ? SetCurSel(index) : LB_ERR;
    case LB_GETSEL:
        return model_.Valid(index) ? (model_.At(index).selected ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
        return single ? LB_ERR : SetSel(wParam != 0, static_cast<int>(lParam));
    case LB_GETSELCOUNT:
        return single ? LB_ERR : model_.SelectedCount();
    case LB_GETSELITEMS:
        return single ? LB_ERR : GetSelItems(index, lParam);
    case LB_SELECTSTRING:
        return SelectString(index, lParam);
    case LB_GETCARETINDEX:
        return model_.Caret();
    case LB_SETCARETINDEX: {
        const Snapshot before = Take();
        if (!model_.SetCaret(index))
            return LB_ERR;
        ScrollIntoView(index);
        ShowChanges(before);
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX:
        return model_.Anchor();
    case LB_SETANCHORINDEX:
        if (!model_.Valid(index))
            return LB_ERR;
        model_.SetAnchor(index);
        return LB_OKAY;
    default:
        return std::nullopt;
    }
}

// -1 clears the selection and answers LB_ERR although nothing failed; an
// index out of range fails and leaves the selection as it was.
LRESULT ListBox::SetCurSel(int index)
{
    const Snapshot before = Take();
    if (index != -1 && !model_.Valid(index))
        return LB_ERR;
    model_.SelectOnly(index);
    ScrollIntoView(index);
    ShowChanges(before);
    return index == -1 ? LB_ERR : index;
}

LRESULT ListBox::SetSel(bool select, int index)
{
    const Snapshot before = Take();
    if (!model_.SetSelected(index, select))
        return LB_ERR;
    ShowChanges(before);
    return LB_OKAY;
}

LRESULT ListBox::GetSelItems(int max, LPARAM buffer) const
{
    if (max < 0 || (max > 0 && !buffer))
        return LB_ERR;
    const std::vector<int> selected = model_.SelectedItems();
    const int n = std::min(max, static_cast<int>(selected.size()));
    std::copy_n(selected.begin(), n, reinterpret_cast<int*>(buffer));
    return n;
}

// A multiple-selection list has no one item to select.
LRESULT ListBox::SelectString(int start, LPARAM key)
{
    if (model_.Mode() == ListModel::Selection::Multiple)
        return LB_ERR;
    const int found = Find(start, key, false);
    if (found == LB_ERR)
        return LB_ERR;
    const Snapshot before = Take();
    model_.SelectOnly(found);
    ScrollIntoView(found);
    ShowChanges(before);
    return found;
}

// ---- The view -------------------------------------------------------------------

std::optional<LRESULT> ListBox::ViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        if (!model_.Valid(index) && !(index == 0 && model_.Count() == 0))
            return LB_ERR;
        SetTop(index);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return itemHeight_;
    case LB_SETITEMHEIGHT:
        return SetItemHeight(lParam);
    case LB_GETITEMRECT:
        if (!model_.Valid(index) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return 1;
    case LB_ITEMFROMPOINT: {
        bool outside = true;
        const int item = ItemFromPoint(PointOf(lParam), &outside);
        return MAKELONG(static_cast<WORD>(std::max(item, 0)), outside ? 1 : 0);
    }
    default:
        return std::nullopt;
    }
}

LRESULT ListBox::SetItemHeight(LPARAM height)
{
    const int pixels = LOWORD(height);
    if (pixels < 1 || pixels > kMaxItemHeight)
        return LB_ERR;
    itemHeight_ = pixels;
    SetTop(top_);
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, TRUE);
    return LB_OKAY;
}

// ---- Pen and keys ---------------------------------------------------------------

std::optional<LRESULT> ListBox::InputMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnPenDown(lParam, wParam);
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(lParam, wParam);
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(lParam);
        return 0;
    case WM_SETTINGCHANGE:
        if (dropDown_)
            Notify(kComboListCancelled);  // the screen turned under the list
        return std::nullopt;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<WCHAR>(wParam));
        return 0;
    default:
        return std::nullopt;
    }
}

bool ListBox::OnOwnBar(POINT client) const
{
    return (GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL) && client.x >= client_.right &&
           client.x < client_.right + GetSystemMetrics(SM_CXVSCROLL) && client.y >= 0 && client.y < client_.bottom;
}

// A tap selects the item under the pen (or, in a multiple-selection list,
// turns it over); a second tap on it soon after is a double tap.
void ListBox::OnPenDown(LPARAM position, WPARAM keys)
{
    bool outside = true;
    const int index = ItemFromPoint(PointOf(position), &outside);
    if (dropDown_) {
        // The drop-down list holds the pen while it shows: a tap anywhere
        // else closes it, and it never takes the focus from its combo box.
        // The tap that closes the list reaches nothing else: the list
        // holds the pen until it is lifted.
        // Its own bar, though, scrolls it as any window's bar does, which
        // the pen held by the list would not reach by itself.
        if (OnOwnBar(PointOf(position))) {
            POINT screen = PointOf(position);
            ClientToScreen(window_, &screen);
            SendMessageW(window_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
            SetCapture(window_);
        } else if (outside) {
            Notify(kComboListCancelled);
            SetCapture(window_);
        } else {
            MoveTo(index, false, false);
        }
        tracking_ = !outside;
        return;
    }
    if (GetFocus() != window_)
        SetFocus(window_);
    if (index < 0 || outside)
        return;
    tracking_ = true;
    const DWORD now = GetTickCount();
    if (index == lastTapItem_ && now - lastTapTime_ <= kDoubleTapMs) {
        lastTapItem_ = -1;
        if (Notifies())
            Notify(LBN_DBLCLK);
        return;
    }
    lastTapItem_ = index;
    lastTapTime_ = now;
    MoveTo(index, (keys & MK_SHIFT) != 0, true);
}

// In single and extended selection the selection follows the pen across
// the rows in view. A drop-down list also follows a pen that came down on
// its combo box and was dragged onto the list.
void ListBox::OnPenMove(LPARAM position, WPARAM keys)
{
    if (dropDown_ && (keys & MK_LBUTTON)) {
        bool outside = true;
        ItemFromPoint(PointOf(position), &outside);
        tracking_ = tracking_ || !outside;
    }
    if (!tracking_ || model_.Mode() == ListModel::Selection::Multiple)
        return;
    const int last = std::min(model_.Count(), top_ + PageSize()) - 1;
    const int index = std::clamp(ItemFromPoint(PointOf(position), nullptr), top_, std::max(top_, last));
    if (index == model_.Caret())
        return;
    lastTapItem_ = -1;
    MoveTo(index, model_.Mode() == ListModel::Selection::Extended, false);
}

// Lifting the pen over an item of a drop-down list chooses that item.
void ListBox::OnPenUp(LPARAM position)
{
    const bool tracked = std::exchange(tracking_, false);
    if (dropDown_ && !IsWindowVisible(window_) && GetCapture() == window_)
        ReleaseCapture();
    if (!dropDown_ || !tracked)
        return;
    bool outside = true;
    const int index = ItemFromPoint(PointOf(position), &outside);
    if (outside)
        return;
    MoveTo(index, false, false);
    Notify(kComboListChosen);
}

void ListBox::OnKey(WPARAM key)
{
    const int count = model_.Count();
    const int caret = model_.Caret();
    int target;
    switch (key) {
    case VK_UP:
        target = caret - 1;
        break;
    case VK_DOWN:
        target = caret + 1;
        break;
    case VK_PRIOR:
        target = caret - (PageSize() - 1);
        break;
    case VK_NEXT:
        target = caret + (PageSize() - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    case VK_SPACE:
        if (model_.Mode() == ListModel::Selection::Multiple)
            MoveTo(caret, false, true);
        return;
    default:
        return;
    }
    if (count > 0)
        MoveTo(std::clamp(target, 0, count - 1), false, false);
}

// A typed character moves to the next item that starts with it.
void ListBox::OnChar(WCHAR ch)
{
    if (ch < u' ' || !model_.HasStrings())
        return;
    const char16_t prefix[2] = {ch, 0};
    const int found = model_.FindString(model_.Caret(), prefix, false);
    if (found != LB_ERR)
        MoveTo(found, false, false);
}

void ListBox::OnFocus(bool focused)
{
    focused_ = focused;
    RedrawItem(model_.Caret(), ODA_FOCUS);
    Notify(focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

bool ListBox::OnCreate(const CREATESTRUCTW&)
{
    MeasureItems();
    FitIntegralHeight();
    UpdateScrollBar();
    return true;
}

void ListBox::OnDestroy()
{
    Handle(LB_RESETCONTENT, 0, 0);
}

namespace {

LRESULT ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool dropDown)
{
    return StatefulControlProcedure<ListBox>(window, message, wParam, lParam, dropDown);
}

}  // namespace

LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListProcedure(window, message, wParam, lParam, false);
}

LRESULT CALLBACK ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListProcedure(window, message, wParam, lParam, true);
}

}  // namespace ce
