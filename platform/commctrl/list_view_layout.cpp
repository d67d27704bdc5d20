// Where a list view's rows lie. Every view places its cells on a grid: the
// report view one row of all columns per item, the list view columns filled
// top to bottom, the icon and small-icon views lines filled left to right.
// The content scrolls under the view area by origin_ pixels; a report
// scrolls vertically by whole rows.
#include "commctrl/list_view.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kMargin = 2;         // pixels between a cell's edge, its images and its label
constexpr int kCheckBox = 13;      // pixels, side of a drawn check box
constexpr int kIconPadding = 24;   // pixels of an icon cell beside its icon
constexpr int kMinIconCell = 64;   // pixels, narrowest icon cell

SIZE IconSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (list)
        ImageList_GetIconSize(list, &cx, &cy);
    return SIZE{cx, cy};
}

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

}  // namespace

// Row and header heights follow the font and the small images.
void ListView::Measure()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    textHeight_ = metrics.tmHeight;
    const int images = std::max<int>(IconSize(small_).cy, IconSize(state_).cy);
    rowHeight_ = std::max({textHeight_ + 2, images + 1, HasCheckBoxes() ? kCheckBox + 2 : 0});
    headerHeight_ = ShowsHeader() ? textHeight_ + 6 : 0;
    if (listWidth_ <= 0)
        listWidth_ = 16 * metrics.tmAveCharWidth;
}

RECT ListView::ViewArea() const
{
    RECT area = client_;
    area.top = std::min(area.bottom, area.top + headerHeight_);
    return area;
}

SIZE ListView::CellSize() const
{
    switch (View()) {
    case LVS_REPORT:
        return SIZE{TotalWidth(), rowHeight_};
    case LVS_ICON: {
        const SIZE icon = IconSize(normal_);
        return SIZE{std::max<int>(icon.cx + kIconPadding, kMinIconCell), icon.cy + 3 * kMargin + 2 * textHeight_};
    }
    default:
        return SIZE{listWidth_, rowHeight_};
    }
}

// Cells in one column of a list view, or in one line of the icon views.
int ListView::PerLine() const
{
    if (View() == LVS_REPORT)
        return 1;
    const RECT area = ViewArea();
    const SIZE cell = CellSize();
    if (View() == LVS_LIST)
        return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, static_cast<int>(cell.cy)));
    return std::max(1, static_cast<int>(area.right - area.left) / std::max(1, static_cast<int>(cell.cx)));
}

int ListView::TotalWidth() const
{
    int width = 0;
    for (const ListViewColumn& column : model_.columns)
        width += column.width;
    return width;
}

// The whole cell of a row, in client coordinates.
RECT ListView::Bounds(int index) const
{
    const SIZE cell = CellSize();
    const int per = PerLine();
    const int major = index / per, minor = index % per;
    const bool columnsFirst = View() == LVS_LIST;
    const int x = static_cast<int>(cell.cx) * (columnsFirst ? major : minor);
    const int y = static_cast<int>(cell.cy) * (columnsFirst ? minor : major);
    const RECT area = ViewArea();
    const int left = area.left + x - origin_.x, top = area.top + y - origin_.y;
    return RECT{left, top, left + cell.cx, top + cell.cy};
}

// The check box (or state image) at a row's left; empty without one.
RECT ListView::StateIcon(int index) const
{
    const RECT cell = Bounds(index);
    const int width = state_ ? IconSize(state_).cx : HasCheckBoxes() ? kCheckBox : 0;
    if (View() == LVS_ICON) {
        const int left = cell.left + (cell.right - cell.left - IconSize(normal_).cx) / 2 - width;
        return RECT{left, cell.top + kMargin, left + width, cell.top + kMargin + width};
    }
    const int left = cell.left + kMargin + model_.At(index).indent * IconSize(small_).cx;
    return RECT{left, cell.top, left + width, cell.bottom};
}

RECT ListView::Icon(int index) const
{
    const RECT cell = Bounds(index);
    if (View() == LVS_ICON) {
        const SIZE icon = IconSize(normal_);
        const int left = cell.left + (cell.right - cell.left - icon.cx) / 2;
        return RECT{left, cell.top + kMargin, left + icon.cx, cell.top + kMargin + icon.cy};
    }
    const RECT state = StateIcon(index);
    const int left = state.right + (state.right > state.left ? kMargin : 0);
    return RECT{left, cell.top, left + IconSize(small_).cx, cell.bottom};
}

// The label's area: below the icon in the icon view, else the rest of the
// first column.
RECT ListView::Label(int index) const
{
    RECT cell = Bounds(index);
    const RECT icon = Icon(index);
    if (View() == LVS_ICON)
        return RECT{cell.left, icon.bottom + kMargin, cell.right, cell.bottom};
    if (View() == LVS_REPORT)
        cell.right = std::min<LONG>(cell.right, cell.left + (model_.columns.empty() ? 0 : model_.columns[0].width));
    const int left = icon.right + (icon.right > icon.left ? kMargin : 0);
    return RECT{std::min<LONG>(left, cell.right), cell.top, cell.right, cell.bottom};
}

// A report's cell of one column.
RECT ListView::ColumnCell(int index, int column) const
{
    RECT cell = Bounds(index);
    for (int c = 0; c < column; ++c)
        cell.left += model_.columns[static_cast<size_t>(c)].width;
    cell.right = cell.left + model_.columns[static_cast<size_t>(column)].width;
    return cell;
}

// LVM_GETITEMRECT's parts.
RECT ListView::Part(int index, int part) const
{
    switch (part) {
    case LVIR_ICON:
        return Icon(index);
    case LVIR_LABEL:
        return Label(index);
    case LVIR_SELECTBOUNDS: {
        if (View() == LVS_REPORT && (exStyle_ & LVS_EX_FULLROWSELECT))
            return Bounds(index);
        RECT both, icon = Icon(index), label = Label(index);
        UnionRect(&both, &icon, &label);
        return both;
    }
    default:
        return Bounds(index);
    }
}

int ListView::HitTest(LVHITTESTINFO& info) const
{
    info.iItem = -1;
    info.iSubItem = 0;
    const RECT& client = client_;
    const POINT p = info.pt;
    info.flags = (p.y < client.top ? LVHT_ABOVE : 0) | (p.y >= client.bottom ? LVHT_BELOW : 0) |
                 (p.x < client.left ? LVHT_TOLEFT : 0) | (p.x >= client.right ? LVHT_TORIGHT : 0);
    const RECT area = ViewArea();
    if (info.flags || !PtInRect(&area, p) || model_.Count() == 0) {
        info.flags = info.flags ? info.flags : LVHT_NOWHERE;
        return -1;
    }
    const SIZE cell = CellSize();
    const int x = p.x - area.left + origin_.x, y = p.y - area.top + origin_.y;
    const int per = PerLine();
    const int column = x / std::max(1, static_cast<int>(cell.cx)), row = y / std::max(1, static_cast<int>(cell.cy));
    const int index = View() == LVS_LIST ? (row < per ? column * per + row : -1) : (column < per ? row * per + column : -1);
    const RECT stateIcon = model_.Valid(index) ? StateIcon(index) : RECT{};
    const RECT icon = model_.Valid(index) ? Icon(index) : RECT{};
    const RECT label = model_.Valid(index) ? Part(index, LVIR_SELECTBOUNDS) : RECT{};
    info.flags = PtInRect(&stateIcon, p) ? LVHT_ONITEMSTATEICON
                 : PtInRect(&icon, p)    ? LVHT_ONITEMICON
                 : PtInRect(&label, p)   ? LVHT_ONITEMLABEL
                                         : LVHT_NOWHERE;
    info.iItem = info.flags == LVHT_NOWHERE ? -1 : index;
    return info.iItem;
}

SIZE ListView::ContentSize() const
{
    const SIZE cell = CellSize();
    const int per = PerLine();
    const int lines = CeilDiv(model_.Count(), per);
    if (View() == LVS_LIST)
        return SIZE{lines * cell.cx, per * cell.cy};
    return SIZE{(View() == LVS_REPORT ? 1 : per) * cell.cx, lines * cell.cy};
}

// Keeps the content's far edges no further in than the view's; without
// horizontal scrolling the content stays at the left. The scroll bar
// follows.
void ListView::ScrollTo(POINT origin)
{
    const RECT area = ViewArea();
    const SIZE content = ContentSize();
    int maxX = std::max(0, static_cast<int>(content.cx - (area.right - area.left)));
    int maxY = std::max(0, static_cast<int>(content.cy - (area.bottom - area.top)));
    if (View() == LVS_REPORT) {
        maxY = CeilDiv(maxY, rowHeight_) * rowHeight_;
        origin.y = origin.y / rowHeight_ * rowHeight_;
    }
    if (exStyle_ & LVS_EX_NOHSCROLL)
        maxX = 0;
    origin.x = std::clamp(static_cast<int>(origin.x), 0, maxX);
    origin.y = std::clamp(static_cast<int>(origin.y), 0, maxY);
    if (origin.x != origin_.x || origin.y != origin_.y) {
        origin_ = origin;
        InvalidateRect(window_, nullptr, TRUE);
    }
    UpdateScrollBar();
}

// LVM_SCROLL: a list view scrolls by columns; a report by the whole rows
// nearest the pixels asked.
bool ListView::ScrollBy(int dx, int dy)
{
    if (View() == LVS_LIST)
        dx *= listWidth_;
    if (View() == LVS_REPORT)
        dy = (std::abs(dy) + rowHeight_ / 2) / rowHeight_ * rowHeight_ * (dy < 0 ? -1 : 1);
    ScrollTo(POINT{origin_.x + dx, origin_.y + dy});
    return true;
}

bool ListView::EnsureVisible(int index, bool partialOk)
{
    if (!model_.Valid(index))
        return false;
    const RECT area = ViewArea();
    const RECT cell = Bounds(index);
    RECT shown;
    if (partialOk && IntersectRect(&shown, &cell, &area))
        return true;
    POINT origin = origin_;
    if (cell.top < area.top || cell.bottom - cell.top > area.bottom - area.top)
        origin.y += cell.top - area.top;
    else if (cell.bottom > area.bottom)
        origin.y += View() == LVS_REPORT ? CeilDiv(cell.bottom - area.bottom, rowHeight_) * rowHeight_
                                         : cell.bottom - area.bottom;
    if (View() != LVS_REPORT) {
        if (cell.left < area.left)
            origin.x += cell.left - area.left;
        else if (cell.right > area.right)
            origin.x += std::min(cell.right - area.right, cell.left - area.left);
    }
    ScrollTo(origin);
    return true;
}

// How far LVM_GETNEXTITEM's directions step through the rows; 0 where a
// view has no neighbour that way.
int ListView::Step(UINT direction) const
{
    const int per = PerLine();
    const bool list = View() == LVS_LIST, report = View() == LVS_REPORT;
    if (direction & LVNI_ABOVE)
        return list || report ? -1 : -per;
    if (direction & LVNI_BELOW)
        return list || report ? 1 : per;
    if (direction & LVNI_TOLEFT)
        return report ? 0 : list ? -per : -1;
    if (direction & LVNI_TORIGHT)
        return report ? 0 : list ? per : 1;
    return 1;
}

// Whole rows in a report's view area, at least one.
int ListView::PageRows() const
{
    const RECT area = ViewArea();
    return std::max(1, static_cast<int>(area.bottom - area.top) / rowHeight_);
}

// LVM_GETCOUNTPERPAGE: the rows or cells wholly in view; the icon views
// answer every item, as the platform documents.
int ListView::CountPerPage() const
{
    if (View() == LVS_REPORT)
        return PageRows();
    if (View() != LVS_LIST)
        return model_.Count();
    const RECT area = ViewArea();
    return PerLine() * std::max(1, static_cast<int>(area.right - area.left) / std::max(1, listWidth_));
}

int ListView::TopIndex() const
{
    const SIZE cell = CellSize();
    if (View() == LVS_LIST)
        return origin_.x / std::max(1, static_cast<int>(cell.cx)) * PerLine();
    return origin_.y / std::max(1, static_cast<int>(cell.cy)) * PerLine();
}

// Rows of a report are redrawn across the whole width, for the grid lines.
void ListView::RedrawRows(int first, int last) const
{
    const RECT area = ViewArea();
    first = std::max(first, 0);
    last = std::min(last, model_.Count() - 1);
    if (View() != LVS_REPORT && last > first) {
        InvalidateRect(window_, &area, TRUE);
        return;
    }
    for (int index = first; index <= last; ++index) {
        RECT row = Bounds(index);
        if (View() == LVS_REPORT) {
            row.left = area.left;
            row.right = area.right;
            row.bottom = Bounds(last).bottom;
            index = last;
        }
        RECT shown;
        if (IntersectRect(&shown, &row, &area))
            InvalidateRect(window_, &shown, TRUE);
    }
}

// After an insertion or a removal every row from `index` on has moved.
void ListView::RedrawFrom(int index) const
{
    RECT area = ViewArea();
    const RECT cell = Bounds(index);
    if (cell.left >= area.right || cell.top >= area.bottom)
        return;
    if (View() == LVS_REPORT)
        area.top = std::max(area.top, cell.top);
    InvalidateRect(window_, &area, TRUE);
}

}  // namespace ce
