// The records of the plugin contract have fixed layouts on the 32-bit device.
// Compiled for a 32-bit target only (syntax check, nothing to link).
#include <VantoroPlugin.h>
// The settings applet's control-panel record, checked in its header.
#include <ce/cpl.h>

#include <stddef.h>

static_assert(sizeof(void*) == 4, "compile this check for the 32-bit target (-m32)");
static_assert(sizeof(WCHAR) == 2);
static_assert(sizeof(HKEY) == 4 && sizeof(HDC) == 4 && sizeof(HWND) == 4);
static_assert(sizeof(HBITMAP) == 4 && sizeof(HICON) == 4 && sizeof(HMODULE) == 4);
static_assert(sizeof(LPARAM) == 4 && sizeof(COLORREF) == 4 && sizeof(RECT) == 16);

// The host object is one word, the pointer to its table of services.
static_assert(sizeof(CVantoro) == 4);

static_assert(offsetof(CVantoroPlugin, PluginPrivate) == 0);
static_assert(offsetof(CVantoroPlugin, Color) == 64);
static_assert(offsetof(CVantoroPlugin, DrawNode) == 68);
static_assert(offsetof(CVantoroPlugin, ActivateNode) == 72);
static_assert(offsetof(CVantoroPlugin, QueryActivateNode) == 76);
static_assert(offsetof(CVantoroPlugin, BuildNodes) == 80);
static_assert(offsetof(CVantoroPlugin, ReleaseNodes) == 84);
static_assert(offsetof(CVantoroPlugin, GetSoftKeys) == 88);
static_assert(offsetof(CVantoroPlugin, SoftKeyCommand) == 92);
static_assert(offsetof(CVantoroPlugin, PluginPrivate2) == 96);
static_assert(offsetof(CVantoroPlugin, Module) == 104);
static_assert(sizeof(CVantoroPlugin) == 108);

static_assert(offsetof(CVantoroNode, Title) == 0);
static_assert(offsetof(CVantoroNode, Subtitle) == 80);
static_assert(offsetof(CVantoroNode, Next) == 160);
static_assert(offsetof(CVantoroNode, Prev) == 164);
static_assert(offsetof(CVantoroNode, Picture) == 168);
static_assert(offsetof(CVantoroNode, Icon) == 172);
static_assert(offsetof(CVantoroNode, Index) == 176);
static_assert(offsetof(CVantoroNode, KeepAspect) == 180);
// The host reads nothing past KeepAspect; the record rounds up to 4 bytes.
static_assert(sizeof(CVantoroNode) == 184);

static_assert(offsetof(BuildNodeCancel, Host) == 0);
static_assert(offsetof(BuildNodeCancel, Cancelled) == 4);
static_assert(sizeof(BuildNodeCancel) == 8);

static_assert(offsetof(SoftKey, Label) == 0);
static_assert(offsetof(SoftKey, Visible) == 40);
static_assert(sizeof(SoftKey) == 42);
static_assert(sizeof(SoftKey[2]) == 84);

static_assert(offsetof(AvailablePluginInfo, PluginId) == 0);
static_assert(offsetof(AvailablePluginInfo, Name) == 4);
static_assert(sizeof(AvailablePluginInfo) == 108);

// Every function crossing the boundary passes 4-byte arguments.
static_assert(sizeof(PFN_DrawNode) == 4 && sizeof(SettingsProc) == 4 && sizeof(PFN_CreatePluginInstance) == 4);
