// The tab control's state: its tabs, the selected and focused one, and the
// geometry of the row of tabs, along the top or (TCS_BOTTOM) the bottom.
#pragma once

#include <ce/commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace ce {

struct Tab {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;  // TCIS_
};

class TabControl {
public:
    TabControl(HWND window, const CREATESTRUCTW& create);
    TabControl(const TabControl&) = delete;
    TabControl& operator=(const TabControl&) = delete;

    // Answers a message the class handles, or nothing for DefWindowProcW.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::optional<LRESULT> TabMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Messages that read or change the tabs; each answers as the platform
    // documents the message.
    LRESULT Insert(int index, const TCITEMW* item);
    LRESULT Delete(int index);
    LRESULT DeleteAll();
    LRESULT GetItem(int index, TCITEMW* item) const;
    LRESULT SetItem(int index, const TCITEMW* item);
    LRESULT SetCurSel(int index);
    LRESULT SetCurFocus(int index);
    LRESULT ItemRect(int index, RECT* rect) const;
    LRESULT HitTest(TCHITTESTINFO* info) const;
    void AdjustRect(bool larger, RECT* rect) const;

    // What a person does: a tap on a tab, a key. A change of the selection
    // asks the parent first (TCN_SELCHANGING) and tells it after.
    void PenDown(POINT at);
    void PenUp();
    void KeyDown(WORD key, LPARAM flags);

    void Paint(HDC dc) const;

    int Count() const { return static_cast<int>(tabs_.size()); }
    bool Bottom() const { return (style_ & TCS_BOTTOM) != 0; }
    // The row of tabs across the client area, separator line included.
    RECT Row() const;
    int RowHeight() const;
    int TabWidth(const Tab& tab) const;
    int TabAt(POINT at) const;
    void SelectByUser(int index);
    LRESULT Notify(UINT code) const;
    void DrawTab(HDC dc, int index) const;

    HWND window_, parent_;
    UINT_PTR id_;
    DWORD style_;
    std::vector<Tab> tabs_;
    int selected_ = -1, focused_ = -1;
    bool penDown_ = false;
    HIMAGELIST imageList_ = nullptr;
    HFONT font_ = nullptr;
    SIZE fixedSize_{0, 0};  // TCM_SETITEMSIZE, for TCS_FIXEDWIDTH
};

}  // namespace ce
