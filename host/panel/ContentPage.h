// The page state of the content window: which plugin's page is shown, the
// node list it holds, the selection, the row's scroll, the pen gesture in
// progress and the panel's animation. It starts cleared with each host
// object, so a reload starts from a cleared page.
#pragma once

#include <VantoroPlugin.h>

#include <ce/ddraw.h>
#include <ce/types.h>

#include <deque>

namespace vantoro {

enum class PanelState : INT {
    NeverOpened = 0,
    Opening = 1,  // wipe in running
    Closing = 2,  // wipe out running or finished
    Open = 3,
};

struct ContentPage {
    PanelState panelState = PanelState::NeverOpened;
    CVantoroPlugin* pagePlugin = nullptr;  // whose page is shown
    // The list the page holds and the plugin that built it, which alone gets
    // it back; nodeCount is 0 whenever firstNode is null.
    CVantoroNode* firstNode = nullptr;
    INT nodeCount = 0;
    CVantoroPlugin* listPlugin = nullptr;
    INT selectedIndex = 0;
    INT nodesPerPage = 0;    // whole cells across the panel, set when a list arrives
    INT lastFirstIndex = 0;  // largest Index that may stand in the first cell position

    // The row: anchorNode stands in the first cell position at offset 0;
    // a running scroll still moves travel pixels and ends with targetNode
    // there.
    CVantoroNode* anchorNode = nullptr;
    CVantoroNode* targetNode = nullptr;
    CVantoroNode* nearestNode = nullptr;  // nearest the first cell position at the last drawing
    INT travel = 0;
    INT scrollOffset = 0;
    INT anchorOffset = 0;  // as the last drawing reported it

    // The pen.
    CVantoroNode* hitNode = nullptr;  // under the pen at the last drawing
    bool tapAction = false;           // hide the content window at pen-up
    INT penDownX = 0;
    INT penDownY = 0;
    DWORD penDownTime = 0;
    bool penPressed = false;
    bool dragging = false;
    bool settling = false;      // a fling's scroll is running
    std::deque<INT> xSamples;   // newest first

    // The wipes and the animation timer.
    INT wipeStep = 0;
    INT wipeSteps = 0;
    double decayFactor = 0.0;
    DWORD lastTickTime = 0;  // 0 before the first tick

    INT pageWidth = 0;   // pixels, taken at each open
    INT pageHeight = 0;  // pixels, taken at each open
    const WCHAR* messageText = nullptr;  // drawn instead of the page
    bool showMessage = false;            // the page has no items
    bool loading = false;                // the items have not arrived yet
    WORD initialSteps = 0;
    CVantoroNode* pendingNode = nullptr;  // activated when the closing wipe ends
    bool pageOpened = false;              // a page was opened and not yet reset

    HWND menuBar = nullptr;  // created at the first open and kept
    HDC pageDC = nullptr;    // exists while a page is shown; holds the items' pictures
    PFN_DrawNode drawItem = nullptr;
    LPDIRECTDRAWSURFACE itemStrip = nullptr;  // the page's pre-rendered items
};

}  // namespace vantoro
