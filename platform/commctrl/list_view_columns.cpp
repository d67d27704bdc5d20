// A report's columns: inserted, asked, changed, removed and sized. The
// first column shows each row's label; the others show the subitem each
// column names.
#include "commctrl/list_view.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kAutoSizeMargin = 12;  // pixels beside the widest text of an autosized column

int TextWidth(HDC dc, const std::u16string& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

std::optional<LRESULT> ListView::ColumnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_INSERTCOLUMNW:
        return lParam ? InsertColumn(index, *reinterpret_cast<const LVCOLUMNW*>(lParam)) : -1;
    case LVM_GETCOLUMNW:
        return lParam ? GetColumn(index, *reinterpret_cast<LVCOLUMNW*>(lParam)) : FALSE;
    case LVM_SETCOLUMNW:
        return lParam ? SetColumn(index, *reinterpret_cast<const LVCOLUMNW*>(lParam)) : FALSE;
    case LVM_DELETECOLUMN:
        return DeleteColumn(index);
    case LVM_SETCOLUMNWIDTH:
        return SetColumnWidth(index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETCOLUMNWIDTH:
        if (View() == LVS_LIST)
            return listWidth_;
        return index >= 0 && static_cast<size_t>(index) < model_.columns.size()
                   ? model_.columns[static_cast<size_t>(index)].width
                   : 0;
    default:
        return std::nullopt;
    }
}

// After the columns change the content's width does too.
void ListView::Relayout()
{
    ScrollTo(origin_);
    InvalidateRect(window_, nullptr, TRUE);
}

// A column inserted without LVCF_SUBITEM shows the subitem of its position.
LRESULT ListView::InsertColumn(int index, const LVCOLUMNW& info)
{
    if (index < 0)
        return -1;
    index = std::min(index, static_cast<int>(model_.columns.size()));
    ListViewColumn column;
    column.subItem = index;
    model_.columns.insert(model_.columns.begin() + index, column);
    SetColumn(index, info);
    return index;
}

LRESULT ListView::GetColumn(int index, LVCOLUMNW& info) const
{
    if (index < 0 || static_cast<size_t>(index) >= model_.columns.size())
        return FALSE;
    const ListViewColumn& column = model_.columns[static_cast<size_t>(index)];
    if (info.mask & LVCF_FMT)
        info.fmt = column.format;
    if (info.mask & LVCF_WIDTH)
        info.cx = column.width;
    if (info.mask & LVCF_TEXT)
        CopyText(column.text, info.pszText, info.cchTextMax);
    if (info.mask & LVCF_SUBITEM)
        info.iSubItem = column.subItem;
    return TRUE;
}

LRESULT ListView::SetColumn(int index, const LVCOLUMNW& info)
{
    if (index < 0 || static_cast<size_t>(index) >= model_.columns.size())
        return FALSE;
    ListViewColumn& column = model_.columns[static_cast<size_t>(index)];
    if (info.mask & LVCF_FMT)
        column.format = info.fmt;
    if (info.mask & LVCF_WIDTH)
        column.width = std::max(0, info.cx);
    if (info.mask & LVCF_TEXT)
        column.text = info.pszText ? info.pszText : u"";
    if (info.mask & LVCF_SUBITEM)
        column.subItem = info.iSubItem;
    Relayout();
    return TRUE;
}

LRESULT ListView::DeleteColumn(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= model_.columns.size())
        return FALSE;
    model_.columns.erase(model_.columns.begin() + index);
    Relayout();
    return TRUE;
}

// The widest text of a column (with the header's when asked), and in the
// first column the check box and image before the label.
int ListView::FittedWidth(const ListViewColumn& column, int index, bool header) const
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    int width = header ? TextWidth(dc, column.text) : 0;
    for (int row = 0; row < model_.Count(); ++row)
        width = std::max(width, TextWidth(dc, model_.Text(row, column.subItem)));
    SelectObject(dc, old);
    DeleteDC(dc);
    const int images = index == 0 && model_.Count() ? Label(0).left - Bounds(0).left : 0;
    return width + images + kAutoSizeMargin;
}

// In a list view only column 0 has a width: that of every cell.
LRESULT ListView::SetColumnWidth(int column, int width)
{
    if (View() == LVS_LIST) {
        if (column != 0 || width <= 0)
            return FALSE;
        listWidth_ = width;
    } else {
        if (column < 0 || static_cast<size_t>(column) >= model_.columns.size())
            return FALSE;
        ListViewColumn& info = model_.columns[static_cast<size_t>(column)];
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
            width = FittedWidth(info, column, width == LVSCW_AUTOSIZE_USEHEADER);
        info.width = std::max(0, width);
    }
    Relayout();
    return TRUE;
}

}  // namespace ce
