// The contract between Vantoro and its plugin modules: the records that cross
// the module boundary, the four exports of a module and the services the host
// offers. The host, the settings applet and every plugin module build against
// this one header.
//
// On the 32-bit device every pointer and handle is 4 bytes, WCHAR is a 16-bit
// UTF-16 unit and integers are little-endian; the records below then have the
// fixed offsets that layout_check.cpp asserts. A 64-bit build uses the natural
// alignment of the same declarations.
#pragma once

#include <ce/types.h>

#ifndef __cplusplus
#error "The plugin contract is C++: the host services are a table of virtual functions."
#endif

// Installed plugin modules live here; an item's "Assembly" names a file in it.
inline constexpr const WCHAR* kVantoroPluginsFolder = u"\\program files\\kelvastra\\vantoro\\plugins\\";

// Capacity of the array that QueryAvailablePlugins fills.
inline constexpr INT kMaxAvailablePlugins = 100;

struct CVantoroPlugin;
struct CVantoroNode;

// The host object as plugins see it: its first word points to a table of six
// functions, each taking the host pointer first. The slot order is part of
// the contract and must never change. There is deliberately no virtual
// destructor (it would take slots); the protected destructor keeps plugins
// from deleting the host through this pointer.
//
// The host program implements it in its own CVantoro, which derives from this
// class, adds no virtual function and overrides the six below, so the table
// keeps exactly this order.
class CVantoro {
public:
    // Slot 0: opens the plugin's "Data" key with all access into *key, or sets
    // *key to 0. The plugin closes the key.
    virtual void OpenPluginDataKey(CVantoroPlugin* plugin, HKEY* key) = 0;
    // Slot 1: the host's build worker hands a finished node list to the page.
    // Plugins do not call it.
    virtual void BuildNodesDone(CVantoroPlugin* plugin, CVantoroNode* first, INT count) = 0;
    // Slot 2: builds the plugin's page again; acts only while it is current.
    // Never call it from BuildNodes: it would wait for that very build.
    virtual void RequestBuildNodes(CVantoroPlugin* plugin) = 0;
    // Slot 3: closes the panel while the plugin's page is current.
    virtual void ClosePanel(CVantoroPlugin* plugin) = 0;
    // Slot 4: copies the panel background under area (x, y, width, height in
    // panel coordinates) to the same place in dc, while the page is current.
    virtual void CopyBackground(CVantoroPlugin* plugin, HDC dc, const INT area[4]) = 0;
    // Slot 5: opens the panel on the first page, or closes it.
    virtual void Activate(LPARAM unused) = 0;

protected:
    ~CVantoro() = default;
};

// One item of a page. The plugin allocates, fills and links the nodes and
// may append its own data after them; the host only reads the fields below.
struct CVantoroNode {
    WCHAR Title[40];     // caption above the row for the selected node, NUL-terminated
    WCHAR Subtitle[40];  // caption below the row, NUL-terminated
    CVantoroNode* Next;  // null after the last node
    CVantoroNode* Prev;  // null before the first node
    HBITMAP Picture;     // drawn into the cell by the default drawing; 0 = none
    HICON Icon;          // drawn centred by the default drawing; 0 = the host's own icon
    INT Index;           // position in the list: 0, 1, 2, ... in chain order
    BYTE KeepAspect;     // nonzero: fit Picture keeping its aspect ratio; 0: stretch
};

// The cancellation record of one build request; the host owns it. Cancelled
// is raised on the host's user-interface thread while the build runs on the
// worker, so read it with IsBuildNodeCancelled.
struct BuildNodeCancel {
    CVantoro* Host;
    BYTE Cancelled;
};

inline bool IsBuildNodeCancelled(const BuildNodeCancel* cancel)
{
    return __atomic_load_n(&cancel->Cancelled, __ATOMIC_ACQUIRE) != 0;
}

inline void RaiseBuildNodeCancelled(BuildNodeCancel* cancel)
{
    __atomic_store_n(&cancel->Cancelled, BYTE(1), __ATOMIC_RELEASE);
}

// What GetSoftKeys fills; the host passes two zero-filled records.
struct SoftKey {
    WCHAR Label[20];  // NUL-terminated
    BYTE Visible;     // nonzero: shown and enabled; 0: hidden
};

// One entry that QueryAvailablePlugins fills.
struct AvailablePluginInfo {
    INT PluginId;
    WCHAR Name[52];  // display name, NUL-terminated
};

// The procedures a plugin instance offers; any of them may be null.
typedef INT(WINAPI* PFN_DrawNode)(CVantoroPlugin* plugin, CVantoroNode* node, HDC dc, HDC bitmapDc,
                                  RECT* cell, BOOL selected, BYTE* drawCaption);
typedef void(WINAPI* PFN_ActivateNode)(CVantoroPlugin* plugin, CVantoroNode* node, BYTE* keepOpen);
typedef INT(WINAPI* PFN_QueryActivateNode)(CVantoroPlugin* plugin, CVantoroNode* node);
typedef CVantoroNode*(WINAPI* PFN_BuildNodes)(CVantoroPlugin* plugin, BuildNodeCancel* cancel, INT* count,
                                              INT* cellWidth, INT* cellHeight, INT panelWidth,
                                              INT panelHeight);
typedef void(WINAPI* PFN_ReleaseNodes)(CVantoroPlugin* plugin, CVantoroNode* first, INT zero);
typedef void(WINAPI* PFN_GetSoftKeys)(CVantoroPlugin* plugin, SoftKey* first, SoftKey* second);
typedef void(WINAPI* PFN_SoftKeyCommand)(CVantoroPlugin* plugin, CVantoroNode* selected, INT isFirst);

// A plugin's options dialog: shown modally over parent with the item's
// "Data" key open with all access. The result is not used.
typedef INT(WINAPI* SettingsProc)(HWND parent, HKEY dataKey);

// A plugin instance. The module allocates it with the global operator new
// (a larger object that begins with this record is fine) and the host frees
// it with the global operator delete after DestroyPluginInstance.
struct CVantoroPlugin {
    BYTE PluginPrivate[64];  // the plugin's own; the host never touches it
    COLORREF Color;          // written by the host: the item's tab and panel colour
    PFN_DrawNode DrawNode;
    PFN_ActivateNode ActivateNode;
    PFN_QueryActivateNode QueryActivateNode;
    PFN_BuildNodes BuildNodes;
    PFN_ReleaseNodes ReleaseNodes;
    PFN_GetSoftKeys GetSoftKeys;
    PFN_SoftKeyCommand SoftKeyCommand;
    BYTE PluginPrivate2[8];  // the plugin's own; the host never touches it
    HMODULE Module;          // written by the host: the module that created the instance
};

// The four exports of a plugin module, declared here so that a module's
// definitions are checked against them.
CE_BEGIN_DECLS
CE_API INT WINAPI CreatePluginInstance(CVantoro* host, INT pluginId, CVantoroPlugin** instance, HKEY dataKey,
                                       INT cellWidth, INT cellHeight);
CE_API void WINAPI DestroyPluginInstance(CVantoroPlugin* instance);
CE_API INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count);
CE_API SettingsProc WINAPI GetSettingsProc(INT pluginId);
CE_END_DECLS

typedef decltype(&CreatePluginInstance) PFN_CreatePluginInstance;
typedef decltype(&DestroyPluginInstance) PFN_DestroyPluginInstance;
typedef decltype(&QueryAvailablePlugins) PFN_QueryAvailablePlugins;
typedef decltype(&GetSettingsProc) PFN_GetSettingsProc;

// The names under which the host and the applet look the exports up.
inline constexpr const WCHAR* kCreatePluginInstanceExport = u"CreatePluginInstance";
inline constexpr const WCHAR* kDestroyPluginInstanceExport = u"DestroyPluginInstance";
inline constexpr const WCHAR* kQueryAvailablePluginsExport = u"QueryAvailablePlugins";
inline constexpr const WCHAR* kGetSettingsProcExport = u"GetSettingsProc";
