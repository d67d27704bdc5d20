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

// The full-screen dialogs of the applet (the Items page, the "Add Plugin"
// dialog): the shell's ok button, sized between the taskbar and the soft
// keys, with an empty soft-key bar until the dialog makes its own. These
// are the named flags; their sum is 0x25, not 13 (13 would be
// DONEBUTTON | SIZEDLGFULLSCREEN | SIPDOWN, without the empty bar).
inline constexpr DWORD kFullScreenDialogFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU;
void InitFullScreenDialog(HWND dialog);

// The plugin the "Add Plugin" dialog chose, or none: cleared before the
// dialog opens and as it initialises, set when the user confirms an entry.
extern AvailablePlugin* g_chosenPlugin;
// The "Add Plugin" dialog, modal with `owner`: 1 when it chose a plugin
// (g_chosenPlugin), 2 when it chose nothing.
INT_PTR ShowAddPluginDialog(HWND owner);
INT_PTR CALLBACK AddPluginDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The program start: the sheet on the Appearance page, then the host is
// ended, reloaded or started as the settings now say. Answers 0.
int AppletMain();

// The control panel's entry (exported by the program and by the module).
CE_API LONG APIENTRY CPlApplet(HWND controlPanel, UINT message, LPARAM lParam1, LPARAM lParam2);
