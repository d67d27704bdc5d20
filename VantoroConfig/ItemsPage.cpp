// The Items page: the configured plugin pages in their order, each row with
// its colour swatch, and the edits a person makes to them. Adding and
// removing reach the registry at once (ItemList); the order and the colours
// are stored when the page is destroyed with the sheet.
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "DialogLayout.h"
#include "ItemList.h"

#include <optional>

namespace {

// What the page keeps while the program runs: the highest item number is
// never lowered, so items added in a later visit get numbers above it.
struct ItemsPageState {
    HWND listView = nullptr;
    HIMAGELIST swatches = nullptr;  // one per row; the list view destroys it
    DialogLayout layout;
    ItemNumbers numbers;
};

constexpr DWORD kListViewStyles =
    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_VSCROLL;
constexpr DWORD kListViewExStyles = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_NOHSCROLL;
constexpr COLORREF kSwatchListBackground = 0x00FFFF00;
// The colour list starts on the table's blue (0xFF0000).
constexpr int kInitialColorEntry = 26;
// Colour-list entries: a swatch inset in its band, about one band showing.
constexpr UINT kColorEntryWidth = 10, kColorEntryHeight = 30;
constexpr int kSwatchInset = 3;
constexpr ULONG_PTR kNoColor = 0xFFFFFFFF;

void RegisterControls(DialogLayout& layout, HWND page)
{
    using L = DialogLayout;
    layout.Clear();
    layout.Attach(page);
    layout.AddControl(GetDlgItem(page, IDC_ITEM_LIST), L::AnchorTop | L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
    layout.AddControl(GetDlgItem(page, IDC_COLOR_LIST), L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
    layout.AddControl(GetDlgItem(page, IDC_ADD), L::AnchorRight | L::AnchorBottom);
    for (int id : {IDC_REMOVE, IDC_MOVE_DOWN, IDC_MOVE_UP, IDC_OPTIONS})
        layout.AddControl(GetDlgItem(page, id), L::AnchorTop | L::AnchorRight);
}

// An empty bar: the page shows no soft keys.
void CreateEmptyMenuBar(HWND page)
{
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = page;
    bar.hInstRes = g_appletInstance;
    SHCreateMenuBar(&bar);
}

void SetListViewStyles(HWND listView)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(listView, GWL_STYLE));
    SetWindowLongW(listView, GWL_STYLE, static_cast<LONG>((style & ~DWORD{LVS_TYPEMASK}) | kListViewStyles));
    SendMessageW(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListViewExStyles);
}

void FillColorList(HWND page)
{
    HWND colors = GetDlgItem(page, IDC_COLOR_LIST);
    for (COLORREF color : ItemColorTable) {
        const LRESULT entry = SendMessageW(colors, LB_ADDSTRING, 0, 0);
        SendMessageW(colors, LB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(color));
    }
    SendMessageW(colors, LB_SETCURSEL, kInitialColorEntry, 0);
}

// The one column is as wide as the list view was at the start; it keeps
// that width when the page is laid out anew.
void InsertNameColumn(HWND listView)
{
    RECT bounds{};
    GetWindowRect(listView, &bounds);
    WCHAR title[] = u"Name";
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = bounds.right - bounds.left - 2;
    column.pszText = title;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

HIMAGELIST CreateSwatchList(HWND listView)
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST swatches = ImageList_Create(size, size, 0, 5, 5);
    ImageList_SetBkColor(swatches, kSwatchListBackground);
    SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(swatches));
    return swatches;
}

void InitPage(ItemsPageState& state, HWND page)
{
    RegisterControls(state.layout, page);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    state.listView = GetDlgItem(page, IDC_ITEM_LIST);
    InitFullScreenDialog(page);
    CreateEmptyMenuBar(page);
    SetListViewStyles(state.listView);
    FillColorList(page);
    InsertNameColumn(state.listView);
    state.swatches = CreateSwatchList(state.listView);
    LoadItemList(state.listView, state.swatches, state.numbers);
    SetCursor(nullptr);
}

// ---- The row at the selection mark, on which every command acts --------

struct MarkedRow {
    int index;
    int image;
    ItemRow* row;
};

std::optional<MarkedRow> RowAtMark(HWND listView)
{
    const auto mark = static_cast<int>(SendMessageW(listView, LVM_GETSELECTIONMARK, 0, 0));
    if (mark < 0)
        return std::nullopt;
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = mark;
    if (!SendMessageW(listView, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) || !item.lParam)
        return std::nullopt;
    return MarkedRow{mark, item.iImage, reinterpret_cast<ItemRow*>(item.lParam)};
}

// The row's image becomes a swatch of `color`, made in a memory context
// like the page's, and the row is drawn again.
void ReplaceSwatch(const ItemsPageState& state, HWND page, const MarkedRow& marked, COLORREF color)
{
    HDC pageDc = GetDC(page);
    HDC memory = CreateCompatibleDC(pageDc);
    ReleaseDC(page, pageDc);
    HBITMAP swatch = CreateSwatchBitmap(memory, color);
    ImageList_Replace(state.swatches, marked.image, swatch, nullptr);
    DeleteObject(swatch);
    DeleteDC(memory);
    SendMessageW(state.listView, LVM_REDRAWITEMS, static_cast<WPARAM>(marked.index), marked.index);
}

// ---- Selection: the buttons and the colour list follow the row ---------

// The colour list selects the row's colour. The search goes by item data
// from entry 1 round to entry 0, so 0x400040 finds entry 36 before 37. A
// colour outside the table is replaced by a table colour, which the row's
// swatch shows at once: the swatch never disagrees with the colour list or
// with what closing will store.
void ShowRowColor(const ItemsPageState& state, HWND page, int index, ItemRow& row)
{
    HWND colors = GetDlgItem(page, IDC_COLOR_LIST);
    if (SendMessageW(colors, LB_FINDSTRING, 0, static_cast<LPARAM>(row.color)) == LB_ERR) {
        row.color = RandomItemColor();
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        if (SendMessageW(state.listView, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
            ReplaceSwatch(state, page, MarkedRow{index, item.iImage, &row}, row.color);
    }
    SendMessageW(colors, LB_SELECTSTRING, 0, static_cast<LPARAM>(row.color));
}

void OnItemChanged(const ItemsPageState& state, HWND page, const NMLISTVIEW& change)
{
    bool options = false, up = false, down = false;
    if (change.iItem >= 0 && (change.uNewState & LVIS_SELECTED) && change.lParam) {
        auto& row = *reinterpret_cast<ItemRow*>(change.lParam);
        const auto count = static_cast<int>(SendMessageW(state.listView, LVM_GETITEMCOUNT, 0, 0));
        options = row.settingsProc != nullptr;
        up = change.iItem >= 1;
        down = change.iItem < count - 1;
        ShowRowColor(state, page, change.iItem, row);
    }
    EnableWindow(GetDlgItem(page, IDC_OPTIONS), options);
    EnableWindow(GetDlgItem(page, IDC_MOVE_UP), up);
    EnableWindow(GetDlgItem(page, IDC_MOVE_DOWN), down);
    const bool selected = SendMessageW(state.listView, LVM_GETSELECTEDCOUNT, 0, 0) >= 1;
    EnableWindow(GetDlgItem(page, IDC_REMOVE), selected);
    EnableWindow(GetDlgItem(page, IDC_COLOR_LIST), selected);
}

// ---- The colour list's entries ---------------------------------------

void DrawColorEntry(const DRAWITEMSTRUCT& entry)
{
    if (entry.itemID == static_cast<UINT>(-1) || entry.itemData == kNoColor)
        return;
    if (!(entry.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;  // a change of focus alone shows nothing
    HBRUSH band = GetSysColorBrush((entry.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    if (!band)
        return;
    RECT area = entry.rcItem;
    FillRect(entry.hDC, &area, band);
    InflateRect(&area, -kSwatchInset, -kSwatchInset);
    HBRUSH swatch = CreateSolidBrush(static_cast<COLORREF>(entry.itemData));
    FillRect(entry.hDC, &area, swatch);
    DeleteObject(swatch);
}

// Only the registry's copy waits for the close; picking the colour the row
// already has changes and redraws nothing.
void ChangeColor(const ItemsPageState& state, HWND page)
{
    const auto marked = RowAtMark(state.listView);
    if (!marked)
        return;
    HWND colors = GetDlgItem(page, IDC_COLOR_LIST);
    const LRESULT entry = SendMessageW(colors, LB_GETCURSEL, 0, 0);
    if (entry < 0)
        return;
    const auto color = static_cast<COLORREF>(SendMessageW(colors, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
    if (color == marked->row->color)
        return;
    marked->row->color = color;
    ReplaceSwatch(state, page, *marked, color);
}

// ---- The row commands ---------------------------------------------------

// The row goes one place up (-1) or down (+1), selected and focused; the
// registry learns the order when the page closes. A move past either end
// does nothing (the buttons are disabled there, but a command may still
// arrive), so no row is lost to an insert at an impossible place.
void MoveRow(const ItemsPageState& state, int step)
{
    const auto marked = RowAtMark(state.listView);
    const auto count = static_cast<int>(SendMessageW(state.listView, LVM_GETITEMCOUNT, 0, 0));
    if (!marked || marked->index + step < 0 || marked->index + step >= count)
        return;
    SendMessageW(state.listView, LVM_DELETEITEM, static_cast<WPARAM>(marked->index), 0);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = marked->index + step;
    item.pszText = marked->row->name;
    item.cchTextMax = static_cast<int>(std::size(marked->row->name));
    item.iImage = marked->image;
    item.lParam = reinterpret_cast<LPARAM>(marked->row);
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = static_cast<UINT>(-1);
    const LRESULT moved = SendMessageW(state.listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageW(state.listView, LVM_SETSELECTIONMARK, 0, moved);
}

// The item key goes first; only when it is gone does the row (and its
// record, which the save on close would otherwise delete) go as well. The
// buttons are left as they are.
void RemoveRow(const ItemsPageState& state)
{
    const auto marked = RowAtMark(state.listView);
    if (!marked || !RemoveItem(*marked->row))
        return;
    SendMessageW(state.listView, LVM_DELETEITEM, static_cast<WPARAM>(marked->index), 0);
    delete marked->row;
}

void ShowOptions(const ItemsPageState& state, HWND page)
{
    const auto marked = RowAtMark(state.listView);
    if (marked && marked->row->settingsProc)
        ShowPluginOptions(*marked->row, page);
}

// The chosen plugin becomes a new item at the end of the list, and its
// options, when it has any, come up at once.
void AddPlugin(ItemsPageState& state, HWND page)
{
    g_chosenPlugin = nullptr;
    if (ShowAddPluginDialog(page) != IDOK || !g_chosenPlugin)
        return;
    ItemRow* row = AddItem(*g_chosenPlugin, state.listView, state.swatches, state.numbers);
    if (row && row->settingsProc)
        ShowPluginOptions(*row, page);
}

void OnCommand(ItemsPageState& state, HWND page, WORD id, WORD code)
{
    if (id == IDOK) {
        EndDialog(page, 0);
    } else if (code == LBN_SELCHANGE && id == IDC_COLOR_LIST) {
        ChangeColor(state, page);
    } else if (code == BN_CLICKED) {
        switch (id) {
        case IDC_MOVE_UP: MoveRow(state, -1); break;
        case IDC_MOVE_DOWN: MoveRow(state, +1); break;
        case IDC_REMOVE: RemoveRow(state); break;
        case IDC_OPTIONS: ShowOptions(state, page); break;
        case IDC_ADD: AddPlugin(state, page); break;
        default: break;
        }
    }
}

}  // namespace

INT_PTR CALLBACK ItemsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    static ItemsPageState state;
    switch (message) {
    case WM_INITDIALOG:
        InitPage(state, page);
        return TRUE;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // After the save on close the rows' records are gone: the list view's
        // last notifications are not followed.
        if (wParam == IDC_ITEM_LIST && header.code == LVN_ITEMCHANGED && state.listView)
            OnItemChanged(state, page, *reinterpret_cast<const NMLISTVIEW*>(lParam));
        return FALSE;
    }
    case WM_MEASUREITEM: {
        auto& entry = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        entry.itemWidth = kColorEntryWidth;
        entry.itemHeight = kColorEntryHeight;
        return FALSE;
    }
    case WM_DRAWITEM:
        DrawColorEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return FALSE;
    case WM_COMMAND:
        OnCommand(state, page, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_SIZE:
        state.layout.Relayout(TRUE);
        return FALSE;
    case WM_DESTROY:
        SaveItemsOnClose(state.listView);
        state.listView = nullptr;
        state.swatches = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
