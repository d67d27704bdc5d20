// The "ListBox" class: a column of items over a ListModel, drawn in rows of
// one height, chosen by pen and keys, and its owner told through WM_COMMAND.
// Owner-drawn lists ask their owner to draw each row with WM_DRAWITEM.
#include "user/control_state.h"
#include "user/list_model.h"
#include "user/listbox.h"
#include "user/scroll_bar.h"
#include "user/system_classes.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/kernel.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace ce {

namespace {

constexpr int kTextInset = 2;  // pixels left of an item's text

ListModel::Selection SelectionOf(DWORD style)
{
    if (style & LBS_EXTENDEDSEL)
        return ListModel::Selection::Extended;
    if (style & LBS_MULTIPLESEL)
        return ListModel::Selection::Multiple;
    return ListModel::Selection::Single;
}

bool HasStrings(DWORD style)
{
    return !(style & LBS_OWNERDRAWFIXED) || (style & LBS_HASSTRINGS);
}

}  // namespace

int FontHeight(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics.tmHeight;
}

ListBox::ListBox(HWND window, const CREATESTRUCTW& create, bool dropDown)
    : window_(window),
      owner_(create.hwndParent),
      id_(static_cast<UINT>(reinterpret_cast<UINT_PTR>(create.hMenu))),
      style_(static_cast<DWORD>(create.style)),
      model_(SelectionOf(style_), HasStrings(style_)),
      itemHeight_(FontHeight(nullptr)),
      dropDown_(dropDown),
      bar_(window, (style_ & WS_VSCROLL) != 0, (style_ & LBS_DISABLENOSCROLL) != 0)
{
    GetClientRect(window_, &client_);
}

bool ListBox::Notifies() const
{
    return dropDown_ || (style_ & LBS_NOTIFY) != 0;
}

void ListBox::Notify(int code) const
{
    NotifyParent(owner_, window_, id_, code);
}

// ---- Geometry ---------------------------------------------------------------

int ListBox::PageSize() const
{
    return std::max(1, static_cast<int>(client_.bottom) / itemHeight_);
}

// Whole and partly shown rows.
int ListBox::RowsInView() const
{
    return (static_cast<int>(client_.bottom) + itemHeight_ - 1) / itemHeight_;
}

RECT ListBox::ItemRect(int index) const
{
    const int top = (index - top_) * itemHeight_;
    return {0, top, client_.right, top + itemHeight_};
}

// The item under a client point; `outside` tells whether the point lies
// below the last item or outside the client area, as LB_ITEMFROMPOINT answers.
int ListBox::ItemFromPoint(POINT p, bool* outside) const
{
    const int row = p.y < 0 ? -1 : p.y / itemHeight_;
    const int index = std::clamp(top_ + row, 0, std::max(0, model_.Count() - 1));
    if (outside)
        *outside = !PtInRect(&client_, p) || top_ + row >= model_.Count() || row < 0;
    return model_.Count() ? index : -1;
}

// The last page keeps its rows full: the top goes no lower than that.
void ListBox::SetTop(int index)
{
    const int top = std::clamp(index, 0, std::max(0, model_.Count() - PageSize()));
    if (top == top_)
        return;
    top_ = top;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateScrollBar();
}

// The bar's positions are the items, its page the rows in view and its
// thumb the top row; it shows while some items lie out of view, and stays,
// grey, with LBS_DISABLENOSCROLL. Its state follows each change at once, for
// the program may ask for it, but it is drawn with the rows at the next
// paint, so a program filling the list draws it once rather than per item.
void ListBox::UpdateScrollBar()
{
    if (!bar_.Wanted())
        return;
    bar_.Show({std::max(0, model_.Count() - 1), PageSize(), top_}, false);
    barStale_ = true;
}

// A request of the bar (WM_VSCROLL): lines are items, pages the whole rows
// in view.
void ListBox::OnScroll(WORD request)
{
    if (auto top = bar_.RequestedTop(request, top_, {1, PageSize(), model_.Count()}))
        SetTop(*top);
}

void ListBox::ScrollIntoView(int index)
{
    if (!model_.Valid(index))
        return;
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + PageSize())
        SetTop(index - PageSize() + 1);
}

// Without LBS_NOINTEGRALHEIGHT the list shows only whole rows: its height
// shrinks to the nearest multiple of the item height.
void ListBox::FitIntegralHeight()
{
    if (style_ & LBS_NOINTEGRALHEIGHT)
        return;
    RECT client, frame;
    GetClientRect(window_, &client);
    GetWindowRect(window_, &frame);
    const int spare = client.bottom % itemHeight_;
    if (spare == 0 || client.bottom < itemHeight_)
        return;
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - spare,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Drawing ----------------------------------------------------------------

UINT ListBox::ItemState(int index) const
{
    UINT state = 0;
    if (model_.Valid(index) && model_.At(index).selected)
        state |= ODS_SELECTED;
    if (focused_ && index == model_.Caret())
        state |= ODS_FOCUS;
    if (!IsWindowEnabled(window_))
        state |= ODS_DISABLED;
    return state;
}

void ListBox::SendDrawItem(HDC dc, int index, UINT action) const
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = id_;
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = action;
    draw.itemState = ItemState(index);
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = ItemRect(index);
    draw.itemData = model_.Valid(index) ? model_.At(index).data : 0;
    SendMessageW(owner_, WM_DRAWITEM, id_, reinterpret_cast<LPARAM>(&draw));
}

// The parent's colours (WM_CTLCOLORLISTBOX): its brush fills the list
// below the items, and the text and background colours it leaves in `dc`
// are those of the items that are not selected.
ListBox::Colours ListBox::AskColours(HDC dc) const
{
    HBRUSH brush = ControlBrush(window_, dc, WM_CTLCOLORLISTBOX);
    return {brush, GetTextColor(dc), GetBkColor(dc)};
}

void ListBox::DrawText(HDC dc, int index, const Colours& colours) const
{
    const UINT state = ItemState(index);
    RECT r = ItemRect(index);
    const bool selected = (state & ODS_SELECTED) != 0;
    SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : colours.background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text;
    if (state & ODS_DISABLED)
        text = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    r.left += kTextInset;
    const std::u16string& label = model_.At(index).text;
    ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (state & ODS_FOCUS) {
        const RECT focus = ItemRect(index);
        DrawFocusRect(dc, &focus);
    }
}

void ListBox::DrawItem(HDC dc, int index, UINT action, const Colours& colours) const
{
    if (style_ & LBS_OWNERDRAWFIXED)
        SendDrawItem(dc, index, action);
    else
        DrawText(dc, index, colours);
}

// Draws changed rows at once rather than through WM_PAINT, as owner-drawn
// lists expect their ODA_SELECT and ODA_FOCUS calls at the change.
void ListBox::RedrawItem(int index, UINT action) const
{
    if (!model_.Valid(index) || index < top_ || index >= top_ + RowsInView() || !IsWindowVisible(window_))
        return;
    HDC dc = GetDC(window_);
    if (dc) {
        DrawItem(dc, index, action, AskColours(dc));
        ReleaseDC(window_, dc);
    }
}

void ListBox::Paint()
{
    if (std::exchange(barStale_, false))
        RedrawScrollBar(window_, SB_VERT);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc) {
        const Colours colours = AskColours(dc);
        const int shown = std::min(model_.Count(), top_ + RowsInView());
        RECT below = client_;
        below.top = std::max(0, (shown - top_) * itemHeight_);
        FillRect(dc, &below, colours.brush);
        for (int i = top_; i < shown; ++i)
            DrawItem(dc, i, ODA_DRAWENTIRE, colours);
    }
    EndPaint(window_, &paint);
}

// ---- Selection changes --------------------------------------------------------

ListBox::Snapshot ListBox::Take() const
{
    return {model_.SelectedItems(), model_.Caret()};
}

// Redraws what changed since `before`: the focus leaves the old caret, the
// rows whose selection changed follow, then the focus reaches the new caret.
// Answers whether the selection changed.
bool ListBox::ShowChanges(const Snapshot& before)
{
    const Snapshot after = Take();
    const bool caretMoved = focused_ && before.caret != after.caret;
    if (caretMoved)
        RedrawItem(before.caret, ODA_FOCUS);
    for (int i = 0; i < model_.Count(); ++i) {
        const bool was = std::binary_search(before.selected.begin(), before.selected.end(), i);
        if (was != model_.At(i).selected)
            RedrawItem(i, ODA_SELECT);
    }
    if (caretMoved)
        RedrawItem(after.caret, ODA_FOCUS);
    return before.selected != after.selected;
}

// The user moved to `index`: the selection follows as the list's kind of
// selection has it, and the owner hears of a change.
void ListBox::MoveTo(int index, bool extend, bool toggle)
{
    if (!model_.Valid(index))
        return;
    const Snapshot before = Take();
    switch (model_.Mode()) {
    case ListModel::Selection::Single:
        model_.SelectOnly(index);
        break;
    case ListModel::Selection::Multiple:
        model_.SetCaret(index);
        if (toggle)
            model_.SetSelected(index, !model_.At(index).selected);
        break;
    case ListModel::Selection::Extended:
        if (extend && model_.Valid(model_.Anchor()))
            model_.SelectRange(model_.Anchor(), index);
        else
            model_.SelectOnly(index);
        break;
    }
    ScrollIntoView(index);
    if (ShowChanges(before) && Notifies())
        Notify(LBN_SELCHANGE);
}

}  // namespace ce
