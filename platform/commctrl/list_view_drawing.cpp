// How a list view paints: the header of a report, then each row in view
// with its check box, image, label and (in a report) subitems, the grid
// lines over them and the focus rectangle last.
#include "commctrl/list_view.h"

#include <algorithm>

namespace ce {

namespace {

constexpr int kTextInset = 2;     // pixels between a label's area and its text
constexpr int kColumnInset = 6;   // pixels between a subitem's cell and its text
constexpr UINT kLineText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

UINT Alignment(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void Text(HDC dc, const std::u16string& text, RECT r, UINT format)
{
    if (!text.empty() && r.right > r.left)
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// Straight one-pixel lines are filled as rectangles: a fill is one blit
// where a pen plots pixel by pixel.
void HorizontalLine(HDC dc, int colour, int left, int right, int y)
{
    const RECT line{left, y, right, y + 1};
    FillRect(dc, &line, GetSysColorBrush(colour));
}

void VerticalLine(HDC dc, int colour, int x, int top, int bottom)
{
    const RECT line{x, top, x + 1, bottom};
    FillRect(dc, &line, GetSysColorBrush(colour));
}

}  // namespace

// Selected rows show as selected while the view has the focus, and with
// LVS_SHOWSELALWAYS in the button face colour when it has not.
bool ListView::Highlighted(int index) const
{
    return (model_.At(index).state & LVIS_SELECTED) && (focused_ || (style_ & LVS_SHOWSELALWAYS));
}

HIMAGELIST ListView::RowImages() const
{
    return View() == LVS_ICON ? normal_ : small_;
}

void ListView::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
    if (ShowsHeader() && paint.rcPaint.top < headerHeight_)
        DrawHeader(dc);
    const RECT area = ViewArea();
    for (int index = TopIndex(); index < model_.Count(); ++index) {
        const RECT cell = Bounds(index);
        if (cell.top >= area.bottom || cell.left >= area.right)
            break;
        RECT shown;
        if (IntersectRect(&shown, &cell, &paint.rcPaint))
            DrawRow(dc, index);
    }
    if (View() == LVS_REPORT && (exStyle_ & LVS_EX_GRIDLINES))
        DrawGridLines(dc, area);
    if (focused_ && model_.Valid(model_.Focus())) {
        const RECT focus = Part(model_.Focus(), LVIR_SELECTBOUNDS);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, oldFont);
    EndPaint(window_, &paint);
}

// The report's own header: one button-face cell per column.
void ListView::DrawHeader(HDC dc) const
{
    const RECT& client = client_;
    RECT strip{client.left, 0, client.right, headerHeight_};
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = client.left - origin_.x;
    for (const ListViewColumn& column : model_.columns) {
        const RECT cell{x + kColumnInset, 0, x + column.width - kColumnInset, headerHeight_};
        Text(dc, column.text, cell, kLineText | Alignment(column.format));
        x += column.width;
        VerticalLine(dc, COLOR_BTNSHADOW, x - 1, 0, headerHeight_);
    }
    HorizontalLine(dc, COLOR_BTNSHADOW, client.left, client.right, headerHeight_ - 1);
}

void ListView::DrawRow(HDC dc, int index) const
{
    const bool highlighted = Highlighted(index);
    RECT label = Label(index);
    if (highlighted)
        DrawSelection(dc, index, label);
    DrawImages(dc, index);
    SetTextColor(dc, GetSysColor(highlighted && focused_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    label.left += kTextInset;
    if (View() == LVS_ICON)
        Text(dc, model_.Text(index, 0), label, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    else
        Text(dc, model_.Text(index, 0), label, kLineText);
    if (View() == LVS_REPORT)
        DrawSubItems(dc, index, highlighted && (exStyle_ & LVS_EX_FULLROWSELECT));
}

void ListView::DrawSelection(HDC dc, int index, RECT& label) const
{
    const bool fullRow = View() == LVS_REPORT && (exStyle_ & LVS_EX_FULLROWSELECT);
    const RECT fill = fullRow ? Bounds(index) : label;
    FillRect(dc, &fill, GetSysColorBrush(focused_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
}

void ListView::DrawImages(HDC dc, int index) const
{
    const ListViewRow& row = model_.At(index);
    const int stateImage = static_cast<int>((row.state & LVIS_STATEIMAGEMASK) >> 12);
    const RECT stateIcon = StateIcon(index);
    if (stateImage > 0 && state_) {
        ImageList_Draw(state_, stateImage - 1, dc, stateIcon.left, stateIcon.top, ILD_TRANSPARENT);
    } else if (stateImage > 0 && HasCheckBoxes()) {
        DrawCheckBox(dc, stateIcon, stateImage == 2);
    }
    HIMAGELIST images = RowImages();
    if (!images || row.image < 0)
        return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    const RECT icon = Icon(index);
    const int top = View() == LVS_ICON ? icon.top : icon.top + (icon.bottom - icon.top - cy) / 2;
    const bool blend = View() == LVS_ICON && Highlighted(index) && focused_;
    ImageList_Draw(images, row.image, dc, icon.left, top, ILD_TRANSPARENT | (blend ? ILD_SELECTED : 0));
}

// A drawn box in the window colours, ticked when checked.
void ListView::DrawCheckBox(HDC dc, const RECT& area, bool checked) const
{
    const int side = std::min<int>(area.right - area.left, area.bottom - area.top);
    const int left = area.left, top = area.top + (area.bottom - area.top - side) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    Rectangle(dc, left, top, left + side, top + side);
    if (checked) {
        for (int thick = 0; thick < 2; ++thick) {
            MoveToEx(dc, left + 3, top + side / 2 + thick, nullptr);
            LineTo(dc, left + side / 2 - 1, top + side - 4 + thick);
            LineTo(dc, left + side - 3, top + 3 + thick);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void ListView::DrawSubItems(HDC dc, int index, bool highlighted) const
{
    SetTextColor(dc, GetSysColor(highlighted && focused_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    for (size_t column = 1; column < model_.columns.size(); ++column) {
        RECT cell = ColumnCell(index, static_cast<int>(column));
        cell.left += kColumnInset;
        cell.right -= kColumnInset;
        const ListViewColumn& info = model_.columns[column];
        Text(dc, model_.Text(index, info.subItem), cell, kLineText | Alignment(info.format));
    }
}

// The grid goes on below the last row, to the bottom of the view.
void ListView::DrawGridLines(HDC dc, const RECT& area) const
{
    for (int y = area.top + rowHeight_ - 1; y < area.bottom; y += rowHeight_)
        HorizontalLine(dc, COLOR_BTNFACE, area.left, area.right, y);
    int x = area.left - origin_.x;
    for (const ListViewColumn& column : model_.columns) {
        x += column.width;
        VerticalLine(dc, COLOR_BTNFACE, x - 1, area.top, area.bottom);
    }
}

}  // namespace ce
