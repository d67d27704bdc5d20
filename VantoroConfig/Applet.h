// What the settings applet's parts share: its module, the plugins that
// discovery found, and the entry points of its sheet.
//
// Record sizes: the platform's documentation gives the 32-bit records (a
// 44-byte page, a 40-byte sheet header, a 36-byte menu-bar record, a
// 60-byte execute record); this 64-bit build passes sizeof of its own
// records, which the platform accepts as it accepts the 32-bit sizes.
#pragma once

#include <ce/ce.h>

#include <vector>

// The applet's own module, whose resources every dialog and string comes
// from: the program, or the control-panel module (given by DllMain).
extern HINSTANCE g_appletInstance;

// One plugin that an installed module offers; the Add Plugin dialog lists
// them. The texts are malloc'ed copies.
struct AvailablePlugin {
    WCHAR* name;
    WCHAR* file;  // the module's file name in the plugins folder
    HMODULE module;
    INT pluginId;
};

// What discovery found and keeps until the sheet has closed.
struct DiscoveredPlugins {
    std::vector<AvailablePlugin*> available;
    std::vector<HMODULE> modules;  // kept loaded, in the order they were found
};
extern DiscoveredPlugins g_discovered;

// Fills g_discovered from the modules of the plugins folder.
void DiscoverPlugins();
// Frees the kept modules, in order, then the records; both lists end empty.
void ReleaseDiscoveredPlugins();

// Shows the settings sheet modally on `startPage` (0 Appearance, 1 or more
// Items); true when it ran, false when a page or the sheet failed.
bool ShowSettingsSheet(HWND owner, int startPage);
UINT CALLBACK PageCallback(HWND window, UINT message, PROPSHEETPAGEW* page);
int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);

INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ItemsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The program start: the sheet on the Appearance page, then the host is
// ended, reloaded or started as the settings now say. Answers 0.
int AppletMain();

// The control panel's entry (exported by the program and by the module).
CE_API LONG APIENTRY CPlApplet(HWND controlPanel, UINT message, LPARAM lParam1, LPARAM lParam2);
