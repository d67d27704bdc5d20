// The window procedure of the tab strip (class "vantoroTabs") and the strip's
// state, which outlives host rebuilds.
#pragma once

#include <ce/types.h>

namespace vantoro {

struct TabStripState {
    INT selectedTab = -1;  // -1: no band selected
    INT tabCount = 0;      // bands: one per loaded plugin
    INT stripWidth = 0;    // pixels, set by UM_TABS_LAYOUT
    INT stripHeight = 0;   // pixels, set by UM_TABS_LAYOUT
    // The off-screen copy every paint draws into and blits from, with its
    // bitmap and size; made at the first paint and made again when a paint
    // finds the strip's size changed (a reload with other metrics).
    HDC paintBuffer = nullptr;
    HBITMAP paintBitmap = nullptr;
    HGDIOBJ paintBufferDefault = nullptr;  // the bitmap the context came with
    SIZE paintSize{};
};

// The one strip state of the process.
TabStripState& TabStrip();

LRESULT CALLBACK TabsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vantoro
