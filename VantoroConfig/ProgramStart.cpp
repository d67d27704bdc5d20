// VantoroConfig.exe's start: the sheet, then the host follows what it stored.
#include "Applet.h"
#include "HostControl.h"

int AppletMain()
{
    CoInitializeEx(nullptr, 0);
    g_appletInstance = GetModuleHandleW(nullptr);
    InitCommonControls();
    DiscoverPlugins();
    // The sheet has no owner: the window in front at this moment is most
    // often the host's own panel (the programs page started us), which the
    // reload or termination below is about to destroy.
    ShowSettingsSheet(nullptr, 0);
    BringHostInLine();
    CoUninitialize();
    return 0;
}
