// The tab control's picture in the device's look: a grey row of tabs in
// 1-pixel frames, parted from the display area by a line that the selected
// tab, white like the pages it stands for, breaks to join them.
#include "commctrl/tab_control.h"

#include <ce/gdi.h>

namespace ce {

namespace {

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

}  // namespace

void TabControl::DrawTab(HDC dc, int index) const
{
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    RECT r;
    ItemRect(index, &r);
    const bool selected = index == selected_;
    // The selected tab reaches over the separator into the display area.
    RECT face = r;
    if (selected)
        (Bottom() ? face.top : face.bottom) += Bottom() ? -1 : 1;
    FillRect(dc, &face, GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
    const int far = Bottom() ? r.bottom - 1 : r.top;
    Line(dc, r.left, face.top, r.left, face.bottom);
    Line(dc, r.right - 1, face.top, r.right - 1, face.bottom);
    Line(dc, r.left, far, r.right, far);

    RECT content = r;
    int cx = 0, cy = 0;
    if (tab.image >= 0 && imageList_ && ImageList_GetIconSize(imageList_, &cx, &cy)) {
        SIZE text{};
        GetTextExtentPoint32W(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text);
        int left = r.left + (r.right - r.left - cx - static_cast<int>(text.cx)) / 2;
        ImageList_Draw(imageList_, tab.image, dc, left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
        content.left = left + cx;
    }
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window_) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextW(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &content,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (index == focused_ && GetFocus() == window_ && !(style_ & TCS_FOCUSNEVER)) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

void TabControl::Paint(HDC dc) const
{
    RECT client, row = Row();
    GetClientRect(window_, &client);
    RECT display = client;
    (Bottom() ? display.bottom : display.top) = Bottom() ? row.top : row.bottom;
    FillRect(dc, &display, GetSysColorBrush(COLOR_WINDOW));
    FillRect(dc, &row, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME)));
    HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int separator = Bottom() ? row.top : row.bottom - 1;
    Line(dc, row.left, separator, row.right, separator);
    for (int i = 0; i < Count(); ++i)
        DrawTab(dc, i);
    SelectObject(dc, oldFont);
    DeleteObject(SelectObject(dc, oldPen));
}

}  // namespace ce
