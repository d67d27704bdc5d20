// The "SysTabControl32" class: tabs in one row, chosen by pen or by the
// left and right keys, the parent asked before and told after each change
// that a person makes. TCM_SETCURSEL changes the selection silently, as
// the platform documents.
#include "commctrl/common_classes.h"
#include "commctrl/tab_control.h"
#include "user/control_state.h"

#include <ce/dialogs.h>
#include <ce/kernel.h>

#include <algorithm>
#include <utility>

namespace ce {

namespace {

// Only the fields the mask names are read, so the rest keep Tab's defaults: empty text, image -1,
// param 0, state 0. State keeps just the bits inside dwStateMask, so dwState 0x3 with mask 0x1
// stores 0x1.
Tab FromItem(const TCITEMW& item)
{
    Tab tab;
    if ((item.mask & TCIF_TEXT) && item.pszText)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.param = item.lParam;
    if (item.mask & TCIF_STATE)
        tab.state = item.dwState & item.dwStateMask;
    return tab;
}

}  // namespace

// The id sent in each WM_NOTIFY is the creation hMenu, and style_ is taken once here; nothing in
// this class reads the window's style again.
TabControl::TabControl(HWND window, const CREATESTRUCTW& create)
    : window_(window),
      parent_(create.hwndParent),
      id_(reinterpret_cast<UINT_PTR>(create.hMenu)),
      style_(static_cast<DWORD>(create.style))
{
}

// ---- The tabs --------------------------------------------------------------

LRESULT TabControl::Insert(int index, const TCITEMW* item)
{
    // A null item or negative index fails with -1. An index past the end appends, so inserting at
    // 9 among 3 tabs puts the tab at 3 and returns 3.
    if (!item || index < 0)
        return -1;
    index = std::min(index, Count());
    tabs_.insert(tabs_.begin() + index, FromItem(*item));
    // The first tab is selected; a tab put before the selected one moves it.
    if (selected_ < 0)
        selected_ = 0;
    else if (index <= selected_)
        ++selected_;
    // The focus shifts like the selection, but a focus of -1 stays -1. For example, with focus on
    // 2, inserting at 2 moves it to 3, so it stays on the same tab.
    if (focused_ >= 0 && index <= focused_)
        ++focused_;
    InvalidateRect(window_, nullptr, TRUE);
    return index;
}

LRESULT TabControl::Delete(int index)
{
    if (index < 0 || index >= Count())
        return FALSE;
    tabs_.erase(tabs_.begin() + index);
    // The selected tab gone leaves no selection; one after it moves up.
    for (int* mark : {&selected_, &focused_}) {
        if (*mark == index)
            *mark = -1;
        else if (*mark > index)
            --*mark;
    }
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT TabControl::DeleteAll()
{
    tabs_.clear();
    selected_ = focused_ = -1;
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT TabControl::GetItem(int index, TCITEMW* item) const
{
    if (!item || index < 0 || index >= Count())
        return FALSE;
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    // At most cchTextMax-1 characters are copied, then a terminator. "Settings" with cchTextMax 5
    // comes back as "Sett", and nothing reports that it was cut.
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(tab.text.begin(), n, item->pszText);
        item->pszText[n] = u'\0';
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    // Only the state bits the caller's mask asks for are returned.
    if (item->mask & TCIF_STATE)
        item->dwState = tab.state & item->dwStateMask;
    return TRUE;
}

LRESULT TabControl::SetItem(int index, const TCITEMW* item)
{
    if (!item || index < 0 || index >= Count())
        return FALSE;
    Tab& tab = tabs_[static_cast<size_t>(index)];
    // The extra pszText check below means TCIF_TEXT with a null pointer leaves the text as it is,
    // rather than clearing it.
    Tab given = FromItem(*item);
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = given.text;
    if (item->mask & TCIF_IMAGE)
        tab.image = given.image;
    if (item->mask & TCIF_PARAM)
        tab.param = given.param;
    // Bits inside the mask are replaced and bits outside are kept. State 0x3, mask 0x1, dwState 0
    // gives 0x2.
    if (item->mask & TCIF_STATE)
        tab.state = (tab.state & ~item->dwStateMask) | given.state;
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT TabControl::SetCurSel(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    // The focus follows the selection and no notification is sent. The return is the previous
    // selection, -1 when there was none.
    int previous = selected_;
    selected_ = focused_ = index;
    InvalidateRect(window_, nullptr, TRUE);
    return previous;
}

// Without TCS_BUTTONS the focused tab is the selected one, so moving the
// focus selects, with the parent asked as for a tap.
LRESULT TabControl::SetCurFocus(int index)
{
    if (index < 0 || index >= Count())
        return 0;
    // With TCS_BUTTONS only the focus moves. The answer is 0 in every case, even for an index out
    // of range.
    if (style_ & TCS_BUTTONS) {
        focused_ = index;
        InvalidateRect(window_, nullptr, TRUE);
    } else if (index != selected_) {
        SelectByUser(index);
    }
    return 0;
}

// ---- Geometry ---------------------------------------------------------------

int TabControl::RowHeight() const
{
    // The font is measured even when a fixed height wins below. With tmHeight 12 and no images,
    // the height is 12 + 2*max(2,4) + 1 = 21. With tmHeight 5, the padding floor applies: 5 + 2*2
    // + 1 = 10. A fixed cy of 20 gives 21.
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    int content = metrics.tmHeight;
    int cx = 0, cy = 0;
    if (imageList_ && ImageList_GetIconSize(imageList_, &cx, &cy))
        content = std::max(content, cy);
    if (fixedSize_.cy > 0)
        return fixedSize_.cy + 1;
    // Padding of a third of the text's height above and below, and the
    // line that parts the row from the display area.
    return content + 2 * std::max(2, static_cast<int>(metrics.tmHeight) / 3) + 1;
}

// A fixed width counts only under TCS_FIXEDWIDTH with a positive cx. Otherwise the width is text
// plus 2*max(3, tmAveCharWidth) of padding. Text 40 wide with an average char width of 6 gives 52,
// and a 16-pixel icon next to that text adds 16 + 3, giving 71.
int TabControl::TabWidth(const Tab& tab) const
{
    if ((style_ & TCS_FIXEDWIDTH) && fixedSize_.cx > 0)
        return fixedSize_.cx;
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    SIZE text{};
    GetTextExtentPoint32W(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    int width = text.cx + 2 * std::max(3, static_cast<int>(metrics.tmAveCharWidth));
    int cx = 0, cy = 0;
    if (tab.image >= 0 && imageList_ && ImageList_GetIconSize(imageList_, &cx, &cy))
        width += cx + (tab.text.empty() ? 0 : metrics.tmAveCharWidth / 2);
    return width;
}

RECT TabControl::Row() const
{
    RECT client;
    GetClientRect(window_, &client);
    // In a window shorter than a row, the row takes the whole client height.
    int height = std::min<int>(RowHeight(), client.bottom);
    return Bottom() ? RECT{0, client.bottom - height, client.right, client.bottom}
                    : RECT{0, 0, client.right, height};
}

// Tabs sit left to right from x = 0 in one row, with no wrapping or scrolling. Tabs past the right
// edge get rectangles outside the client area. Each call measures every earlier tab, so the cost
// of a call grows with its index.
LRESULT TabControl::ItemRect(int index, RECT* rect) const
{
    if (!rect || index < 0 || index >= Count())
        return FALSE;
    RECT row = Row();
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += TabWidth(tabs_[static_cast<size_t>(i)]);
    // The separator line belongs to the display area's side of the row.
    *rect = Bottom() ? RECT{left, row.top + 1, left + TabWidth(tabs_[static_cast<size_t>(index)]), row.bottom}
                     : RECT{left, row.top, left + TabWidth(tabs_[static_cast<size_t>(index)]), row.bottom - 1};
    return TRUE;
}

// The first rectangle containing the point wins; -1 when the point is on no tab.
int TabControl::TabAt(POINT at) const
{
    for (int i = 0; i < Count(); ++i) {
        RECT r;
        ItemRect(i, &r);
        if (PtInRect(&r, at))
            return i;
    }
    return -1;
}

LRESULT TabControl::HitTest(TCHITTESTINFO* info) const
{
    if (!info)
        return -1;
    int index = TabAt(info->pt);
    // The only flags set are NOWHERE and ONITEM; a hit on the icon and a hit on the label are not
    // told apart.
    info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
    return index;
}

// Only the row's side of the rectangle moves, by one row height. With a top row 21 high, shrinking
// a rectangle whose top is 0 gives a display area from 21; growing undoes that.
void TabControl::AdjustRect(bool larger, RECT* rect) const
{
    if (!rect)
        return;
    int height = RowHeight();
    if (Bottom())
        rect->bottom += larger ? height : -height;
    else
        rect->top += larger ? -height : height;
}

// ---- Input ------------------------------------------------------------------

LRESULT TabControl::Notify(UINT code) const
{
    // The parent's answer is returned; SelectByUser treats a nonzero answer to TCN_SELCHANGING as
    // a refusal.
    NMHDR header{window_, id_, code};
    return SendMessageW(parent_, WM_NOTIFY, id_, reinterpret_cast<LPARAM>(&header));
}

void TabControl::SelectByUser(int index)
{
    // Out-of-range indexes are dropped quietly, so Left on the first tab or Right on the last does
    // nothing, with no wrap.
    if (index < 0 || index >= Count() || index == selected_)
        return;
    if (Notify(TCN_SELCHANGING))
        return;  // the parent keeps the current tab
    selected_ = focused_ = index;
    InvalidateRect(window_, nullptr, TRUE);
    Notify(TCN_SELCHANGE);
}

void TabControl::PenDown(POINT at)
{
    // NM_CLICK on release needs a press that began on this control. The selection itself changes
    // on the press, not on the release.
    penDown_ = true;
    if ((style_ & TCS_FOCUSONBUTTONDOWN) && !(style_ & TCS_FOCUSNEVER))
        SetFocus(window_);
    // A tap beside the tabs gives -1 and changes nothing.
    SelectByUser(TabAt(at));
}

void TabControl::PenUp()
{
    if (std::exchange(penDown_, false))
        Notify(NM_CLICK);
}

void TabControl::KeyDown(WORD key, LPARAM flags)
{
    // TCN_KEYDOWN goes out for every key before any move, and its answer is ignored, so the parent
    // cannot stop the move.
    NMTCKEYDOWN down{{window_, id_, TCN_KEYDOWN}, key, static_cast<UINT>(flags)};
    SendMessageW(parent_, WM_NOTIFY, id_, reinterpret_cast<LPARAM>(&down));
    // With no tabs both marks are -1: Right asks for 0 and End for -1, and SelectByUser ignores
    // both against a count of 0.
    int from = focused_ >= 0 ? focused_ : selected_;
    switch (key) {
    case VK_LEFT:
        SelectByUser(from - 1);
        break;
    case VK_RIGHT:
        SelectByUser(from + 1);
        break;
    case VK_HOME:
        SelectByUser(0);
        break;
    case VK_END:
        SelectByUser(Count() - 1);
        break;
    default:
        break;
    }
}

// ---- Messages -----------------------------------------------------------------

std::optional<LRESULT> TabControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tab messages are tried first; a message neither handler answers goes to DefWindowProcW.
    if (auto answer = TabMessage(message, wParam, lParam))
        return answer;
    return WindowMessage(message, wParam, lParam);
}

std::optional<LRESULT> TabControl::TabMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every tab message that takes an index reads it from wParam.
    const int index = static_cast<int>(wParam);
    switch (message) {
    case TCM_INSERTITEMW:
        return Insert(index, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM:
        return Delete(index);
    case TCM_DELETEALLITEMS:
        return DeleteAll();
    case TCM_GETITEMW:
        return GetItem(index, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW:
        return SetItem(index, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMCOUNT:
        return Count();
    case TCM_GETCURSEL:
        return selected_;
    case TCM_SETCURSEL:
        return SetCurSel(index);
    case TCM_GETCURFOCUS:
        return focused_;
    case TCM_SETCURFOCUS:
        return SetCurFocus(index);
    case TCM_GETITEMRECT:
        return ItemRect(index, reinterpret_cast<RECT*>(lParam));
    case TCM_HITTEST:
        return HitTest(reinterpret_cast<TCHITTESTINFO*>(lParam));
    case TCM_ADJUSTRECT:
        AdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    case TCM_GETROWCOUNT:
        // Tabs never wrap, so there is always one row.
        return 1;
    case TCM_SETIMAGELIST: {
        // The old list is handed back, not destroyed.
        HIMAGELIST old = std::exchange(imageList_, reinterpret_cast<HIMAGELIST>(lParam));
        InvalidateRect(window_, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(imageList_);
    case TCM_SETITEMSIZE: {
        // Width comes from the low word and height from the high word, and the old size is
        // returned packed the same way. The height applies always, the width only under
        // TCS_FIXEDWIDTH.
        SIZE old = std::exchange(fixedSize_, SIZE{LOWORD(lParam), HIWORD(lParam)});
        InvalidateRect(window_, nullptr, TRUE);
        return MAKELONG(old.cx, old.cy);
    }
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> TabControl::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // The font is only kept, never deleted here; a nonzero low word of lParam asks for a
        // redraw.
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Claiming the arrows keeps IsDialogMessageW from taking them for moving between controls,
        // so they reach KeyDown.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        PenDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        PenUp();
        return 0;
    case WM_KEYDOWN:
        KeyDown(static_cast<WORD>(wParam), lParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
    case WM_ENABLE:
        // Focus changes the focus rectangle, size changes the layout, and enabling changes the
        // text colour, so each redraws the whole control.
        InvalidateRect(window_, nullptr, TRUE);
        return std::nullopt;  // and on to DefWindowProcW
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // EndPaint runs even when BeginPaint gives no device context.
        if (HDC dc = BeginPaint(window_, &paint))
            Paint(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    default:
        return std::nullopt;
    }
}

LRESULT CALLBACK TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulControlProcedure<TabControl>(window, message, wParam, lParam);
}

}  // namespace ce
