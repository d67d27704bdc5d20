// What the predefined controls share: their look on the device (1-pixel
// frames, system colours, focus rectangles, grey text when disabled), sizes
// that grow with the screen, and the messages the simple ones answer alike.
#pragma once

#include <ce/gdi.h>
#include <ce/user.h>

namespace ce {

// Pixels on this screen for a size given for a 96-dpi (240-pixel) screen.
int ScaledPixels(int pixelsAt96Dpi);

// Everything a button's picture depends on.
struct ButtonLook {
    DWORD kind = 0;   // BS_PUSHBUTTON and the like
    DWORD style = 0;  // the whole window style, for placement bits
    UINT state = 0;   // BST_ check state, BST_PUSHED, BST_FOCUS
    bool enabled = true;
    HFONT font = nullptr;  // null: the system font
};
void DrawButton(HWND button, HDC dc, const ButtonLook& look);

// What the simple controls (Button, Static) answer alike: WM_SETFONT and
// WM_GETFONT with the font kept at `fontSlot` of the extra bytes, a repaint
// after WM_SETTEXT and WM_ENABLE, WM_PAINT through `paint`, which covers
// every pixel, and DefWindowProc for the rest.
LRESULT SimpleControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, int fontSlot,
                             void (*paint)(HWND));

// The focus rectangle of a control: a dotted 1-pixel frame just inside `r`.
void DrawControlFocus(HDC dc, const RECT& r);

}  // namespace ce
