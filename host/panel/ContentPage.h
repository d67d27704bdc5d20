// The page state of the content window: which plugin's page is shown, the
// node list it holds and where the panel stands. It starts cleared with each
// host object.
#pragma once

#include <VantoroPlugin.h>

#include <ce/types.h>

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
    INT pageWidth = 0;   // pixels, taken at each open
    INT pageHeight = 0;  // pixels, taken at each open
    bool loading = false;     // the items have not arrived yet
    bool pageOpened = false;  // a page was opened and not yet reset
};

}  // namespace vantoro
