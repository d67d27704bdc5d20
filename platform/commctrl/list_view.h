// The state and behaviour of one "SysListView32" window over a
// ListViewModel. Its procedure and messages live in list_view_messages.cpp,
// state changes and notifications in list_view.cpp, geometry in
// list_view_layout.cpp, painting in list_view_drawing.cpp, pen and keys in
// list_view_input.cpp.
#pragma once

#include "commctrl/list_view_model.h"
#include "user/row_scroll_bar.h"

#include <ce/commctrl.h>

#include <optional>

namespace ce {

class ListView {
public:
    ListView(HWND window, const CREATESTRUCTW& create);
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // Answers a message the class handles, or nothing for DefWindowProcW.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Deletes every row, telling the parent, and the image lists it owns.
    void OnDestroy();

private:
    // ---- list_view.cpp: notifications and state changes
    LRESULT Notify(UINT code, NMHDR& header) const;
    LRESULT NotifyRow(UINT code, int index, UINT newState = 0, UINT oldState = 0, UINT changed = 0) const;
    void NotifyActivate(UINT code, int index, POINT at) const;
    // Changes one row's state bits under `mask` as the platform does: the
    // rows that lose the focus or (single selection) the selection first,
    // each told with LVN_ITEMCHANGING, which may refuse, and LVN_ITEMCHANGED.
    bool ChangeState(int index, UINT state, UINT mask);
    bool ChangeRow(int index, UINT state, bool mayRefuse = true);
    void HandOver(int gaining, UINT gained);
    bool ChangeAll(UINT state, UINT mask);
    // Pen and keys: this row alone selected, focused and marked, and shown.
    void SelectOnly(int index);
    void ClearSelection();
    int InsertRow(const LVITEMW& item);
    bool DeleteRow(int index);
    void DeleteAllRows();
    bool HasCheckBoxes() const { return (exStyle_ & LVS_EX_CHECKBOXES) != 0; }

    // ---- list_view_layout.cpp
    DWORD View() const { return style_ & LVS_TYPEMASK; }
    bool ShowsHeader() const { return View() == LVS_REPORT && !(style_ & LVS_NOCOLUMNHEADER); }
    void Measure();
    RECT ViewArea() const;
    SIZE CellSize() const;
    int PerLine() const;
    int TotalWidth() const;
    RECT Bounds(int index) const;
    RECT Part(int index, int part) const;
    RECT StateIcon(int index) const;
    RECT Icon(int index) const;
    RECT Label(int index) const;
    RECT ColumnCell(int index, int column) const;
    int HitTest(LVHITTESTINFO& info) const;
    SIZE ContentSize() const;
    void ScrollTo(POINT origin);
    bool ScrollBy(int dx, int dy);
    bool EnsureVisible(int index, bool partialOk);
    int Step(UINT direction) const;
    int PageRows() const;
    int CountPerPage() const;
    int TopIndex() const;
    void RedrawRows(int first, int last) const;
    void RedrawFrom(int index) const;

    // ---- list_view_scroll_bar.cpp
    void UpdateScrollBar();
    void OnVScroll(WORD code);

    // ---- list_view_drawing.cpp
    void Paint();
    void DrawHeader(HDC dc) const;
    void DrawRow(HDC dc, int index) const;
    void DrawSelection(HDC dc, int index, RECT& label) const;
    void DrawImages(HDC dc, int index) const;
    void DrawCheckBox(HDC dc, const RECT& box, bool checked) const;
    void DrawSubItems(HDC dc, int index, bool highlighted) const;
    void DrawGridLines(HDC dc, const RECT& area) const;
    bool Highlighted(int index) const;
    HIMAGELIST RowImages() const;

    // ---- list_view_input.cpp
    void OnPenDown(LPARAM position, WPARAM keys);
    void OnPenUp(LPARAM position);
    void OnHeaderTap(int x);
    void OnDoubleTap(int index, POINT at);
    void OnKey(WPARAM key);
    int KeyTarget(WPARAM key) const;
    void ToggleCheck(int index);
    void OnFocus(bool focused);

    // ---- list_view_columns.cpp
    std::optional<LRESULT> ColumnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT InsertColumn(int index, const LVCOLUMNW& column);
    LRESULT GetColumn(int index, LVCOLUMNW& column) const;
    LRESULT SetColumn(int index, const LVCOLUMNW& column);
    LRESULT DeleteColumn(int index);
    LRESULT SetColumnWidth(int column, int width);
    int FittedWidth(const ListViewColumn& column, int index, bool header) const;
    void Relayout();

    // ---- list_view_messages.cpp
    std::optional<LRESULT> RowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> StateMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> ViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT GetItem(LVITEMW& item) const;
    LRESULT SetItem(const LVITEMW& item);
    LRESULT GetItemText(int index, LVITEMW& item) const;
    LRESULT SetItemText(int index, const LVITEMW& item);
    LRESULT SetImageList(WPARAM which, HIMAGELIST list);
    LRESULT SetExtendedStyle(DWORD mask, DWORD style);
    LRESULT GetItemRect(int index, RECT* rect) const;
    LRESULT GetNextItem(int start, UINT flags) const;
    LRESULT Sort(PFNLVCOMPARE compare, LPARAM context);

    HWND window_;
    HWND parent_;
    UINT id_;
    DWORD style_;
    DWORD exStyle_ = 0;  // LVS_EX_
    ListViewModel model_;
    HIMAGELIST normal_ = nullptr, small_ = nullptr, state_ = nullptr;
    HFONT font_ = nullptr;
    int textHeight_ = 0;    // pixels, of font_
    int rowHeight_ = 0;     // pixels, of a report, list or small-icon row
    int headerHeight_ = 0;  // pixels, 0 without a header
    int listWidth_ = 0;     // pixels, of a list or small-icon cell (LVM_SETCOLUMNWIDTH of column 0)
    POINT origin_{};        // pixels of the content scrolled out at the left and top
    RECT client_{};         // the client area, kept from WM_SIZE
    bool focused_ = false;
    RowScrollBar bar_;          // the window's style shows it only while the view scrolls
    bool updatingBar_ = false;
    RowScrollRange shownBar_{}; // what the bar was last told

    int pressed_ = -2;      // the row under the pen going down, -1 for none; -2: the pen is up
    int lastTap_ = -1;      // the row of the last tap, for double taps
    DWORD lastTapTime_ = 0; // milliseconds, GetTickCount
};

}  // namespace ce
