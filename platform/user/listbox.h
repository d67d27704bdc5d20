// The state and behaviour of one "ListBox" window. Its procedure lives in
// listbox_messages.cpp; the combo box's drop-down list is one of these too.
#pragma once

#include "user/list_model.h"
#include "user/row_scroll_bar.h"

#include <ce/user.h>

#include <optional>
#include <vector>

namespace ce {

// The row height of a font: its cell height (the system font for null).
int FontHeight(HFONT font);

// What a combo box's drop-down list tells its combo box through WM_COMMAND,
// besides LBN_SELCHANGE: the user chose an item, or closed the list without.
constexpr int kComboListChosen = 0x0100;
constexpr int kComboListCancelled = 0x0101;

class ListBox {
public:
    // `dropDown`: the list of a combo box, a popup that shows while dropped.
    ListBox(HWND window, const CREATESTRUCTW& create, bool dropDown);

    // Answers a message the class handles, or nothing for DefWindowProcW.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Sizes the list to its items once it is the window's; empties it (each
    // item's WM_DELETEITEM to the owner) before it goes.
    bool OnCreate(const CREATESTRUCTW& create);
    void OnDestroy();
    // Owner-drawn lists learn their item height from the owner.
    void MeasureItems();
    void FitIntegralHeight();
    // With WS_VSCROLL, the bar shows the items in view among all of them.
    void UpdateScrollBar();

    ListModel& Model() { return model_; }
    const ListModel& Model() const { return model_; }
    int ItemHeight() const { return itemHeight_; }

private:
    struct Colours {
        HBRUSH brush;           // below the items
        COLORREF text;          // of items not selected
        COLORREF background;    // of items not selected
    };
    struct Snapshot {
        std::vector<int> selected;
        int caret;
    };

    bool Notifies() const;
    void Notify(int code) const;

    int PageSize() const;
    int RowsInView() const;
    RECT ItemRect(int index) const;
    int ItemFromPoint(POINT p, bool* outside) const;
    void SetTop(int index);
    void ScrollIntoView(int index);
    void OnScroll(WORD request);

    UINT ItemState(int index) const;
    void SendDrawItem(HDC dc, int index, UINT action) const;
    Colours AskColours(HDC dc) const;
    void DrawText(HDC dc, int index, const Colours& colours) const;
    void DrawItem(HDC dc, int index, UINT action, const Colours& colours) const;
    void RedrawItem(int index, UINT action) const;
    void Paint();

    Snapshot Take() const;
    bool ShowChanges(const Snapshot& before);
    void MoveTo(int index, bool extend, bool toggle);

    // listbox_messages.cpp
    std::optional<LRESULT> ItemMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> ViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> InputMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AddString(LPARAM lParam);
    LRESULT InsertString(int index, LPARAM lParam);
    void ShowInsertion(int index);
    LRESULT DeleteString(int index);
    void ResetContent();
    void SendDeleteItem(int index) const;
    LRESULT GetText(int index, LPARAM buffer) const;
    LRESULT GetTextLength(int index) const;
    int Find(int start, LPARAM key, bool exact) const;
    LRESULT SetCurSel(int index);
    LRESULT SetSel(bool select, int index);
    LRESULT SelectString(int start, LPARAM key);
    LRESULT GetSelItems(int max, LPARAM buffer) const;
    LRESULT SetItemHeight(LPARAM height);
    bool OnOwnBar(POINT client) const;
    void OnPenDown(LPARAM position, WPARAM keys);
    void OnPenMove(LPARAM position, WPARAM keys);
    void OnPenUp(LPARAM position);
    void OnKey(WPARAM key);
    void OnChar(WCHAR ch);
    void OnFocus(bool focused);
    int CompareOwnerItems(const ListItem& added, int listed) const;

    HWND window_;
    HWND owner_;  // the parent at creation: it hears WM_COMMAND and draws
    UINT id_;
    DWORD style_;
    ListModel model_;
    HFONT font_ = nullptr;  // null: the system font
    RECT client_{};         // the client area, as WM_SIZE last told it
    int itemHeight_;        // pixels
    int top_ = 0;           // the first row's item
    bool focused_ = false;
    bool dropDown_;
    RowScrollBar bar_;       // with WS_VSCROLL at creation, follows the items
    bool barStale_ = false;  // the bar's state changed since it was drawn
    bool tracking_ = false;  // the pen is down on the list
    int lastTapItem_ = -1;
    DWORD lastTapTime_ = 0;
};

}  // namespace ce
