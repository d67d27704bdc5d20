// The soft-key bar: a window along the bottom of the screen that shows the
// labels of its owner's soft keys and turns a tap on a key, or a press of the
// device's soft key of the same side, into WM_COMMAND for the owner.
#pragma once

#include <ce/commctrl.h>
#include <ce/gdi.h>

#include <string>
#include <vector>

namespace ce {

class SoftKeyBar {
public:
    struct Button {
        int command = 0;
        BYTE state = TBSTATE_ENABLED;
        BYTE style = TBSTYLE_BUTTON;
        int image = I_IMAGENONE;
        DWORD_PTR param = 0;
        std::u16string text;
    };

    // Creates the bar of `owner` (a window of the calling thread), replacing
    // one it had; null with the last error set on failure.
    static HWND Create(HWND owner, std::vector<Button> buttons, bool hidden, const COLORREF* background);

    ~SoftKeyBar();
    SoftKeyBar(const SoftKeyBar&) = delete;
    SoftKeyBar& operator=(const SoftKeyBar&) = delete;

private:
    SoftKeyBar(HWND owner, std::vector<Button> buttons, const COLORREF* background);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OwnerProcedure(HWND owner, UINT message, WPARAM wParam, LPARAM lParam);
    static bool RegisterBarClass();
    static void FollowOwner(HWND owner);
    static void OnOwnerPlaced(HWND owner, const WINDOWPOS& pos);

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HWND window);
    void DrawButton(HDC dc, int index, const RECT& slot);
    RECT Slot(HWND window, int index) const;
    int ButtonAt(HWND window, LPARAM position) const;
    bool Usable(int index) const;
    void Press(HWND window, int index);
    void OnPen(HWND window, UINT message, LPARAM position);
    int Find(WPARAM which, DWORD mask) const;
    LRESULT SetButtonInfo(HWND window, WPARAM which, const TBBUTTONINFOW* info);
    LRESULT GetButtonInfo(HWND window, WPARAM which, TBBUTTONINFOW* info) const;

    HWND owner_;
    std::vector<Button> buttons_;
    COLORREF background_;
    COLORREF text_;
    HFONT font_ = nullptr;
    int pressed_ = -1;  // the button under a pen that is down
};

}  // namespace ce
