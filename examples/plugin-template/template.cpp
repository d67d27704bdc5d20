// A plugin module with one plugin: a page of three fixed items, a soft key
// that rebuilds the page and one that closes the panel, and an options
// dialog from the module's script that chooses whether the items show
// their subtitles.
#include "resource.h"

#include <VantoroPlugin.h>
#include <ce/ce.h>

namespace {

constexpr INT kTemplatePluginId = 0;

// This module, whose resources hold the texts; DllMain receives it.
HINSTANCE g_module = nullptr;

// The string id of each item's title; its subtitle follows it.
constexpr UINT kItems[] = {IDS_FIRST_ITEM, IDS_SECOND_ITEM, IDS_THIRD_ITEM};
constexpr INT kItemCount = sizeof(kItems) / sizeof(kItems[0]);

// The plugin's one setting, a DWORD in the item's "Data" key: nonzero (or
// absent) shows the subtitles.
constexpr const WCHAR* kShowSubtitlesValue = u"ShowSubtitles";

// The instance record comes first, so the host's operator delete on the record
// frees the whole object. Everything in it is trivially destructible: the
// host frees it without running a destructor. The nodes live as long as the
// instance, so handing them out again on every build needs no bookkeeping.
struct TemplatePlugin {
    CVantoroPlugin record;
    CVantoro* host;
    CVantoroNode nodes[kItemCount];
};

TemplatePlugin* FromRecord(CVantoroPlugin* plugin)
{
    return reinterpret_cast<TemplatePlugin*>(plugin);
}

bool ReadShowSubtitles(HKEY dataKey)
{
    DWORD value = 1;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (!dataKey || RegQueryValueExW(dataKey, kShowSubtitlesValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                     &size) != ERROR_SUCCESS || type != REG_DWORD)
        return true;
    return value != 0;
}

void WriteShowSubtitles(HKEY dataKey, bool show)
{
    const DWORD value = show ? 1 : 0;
    RegSetValueExW(dataKey, kShowSubtitlesValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void LinkNodes(CVantoroNode* nodes, bool showSubtitles)
{
    for (INT i = 0; i < kItemCount; ++i) {
        LoadStringW(g_module, kItems[i], nodes[i].Title, 40);
        if (showSubtitles)
            LoadStringW(g_module, kItems[i] + 1, nodes[i].Subtitle, 40);
        nodes[i].Index = i;
        nodes[i].Next = i + 1 < kItemCount ? &nodes[i + 1] : nullptr;
        nodes[i].Prev = i > 0 ? &nodes[i - 1] : nullptr;
    }
}

CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* plugin, BuildNodeCancel* cancel, INT* count, INT*, INT*, INT,
                                INT)
{
    if (IsBuildNodeCancelled(cancel)) {
        *count = 0;
        return nullptr;
    }
    *count = kItemCount;
    return FromRecord(plugin)->nodes;
}

void WINAPI GetSoftKeys(CVantoroPlugin*, SoftKey* first, SoftKey* second)
{
    LoadStringW(g_module, IDS_REFRESH, first->Label, 20);
    first->Visible = 1;
    LoadStringW(g_module, IDS_CLOSE, second->Label, 20);
    second->Visible = 1;
}

void WINAPI SoftKeyCommand(CVantoroPlugin* plugin, CVantoroNode*, INT isFirst)
{
    CVantoro* host = FromRecord(plugin)->host;
    if (isFirst)
        host->RequestBuildNodes(plugin);
    else
        host->ClosePanel(plugin);
}

// The options dialog's procedure. lParam of WM_INITDIALOG points to the
// setting the dialog edits; OK (or Enter) takes the check box's state into
// it, Cancel (or Escape) leaves it.
INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        CheckDlgButton(dialog, IDC_SHOW_SUBTITLES, *reinterpret_cast<bool*>(lParam) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;  // the focus goes to the first control
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* show = reinterpret_cast<bool*>(GetWindowLongPtrW(dialog, DWLP_USER));
            *show = IsDlgButtonChecked(dialog, IDC_SHOW_SUBTITLES) == BST_CHECKED;
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The options procedure: shows the dialog over `parent` and writes the
// setting to the item's "Data" key only on OK. The panel reads it again
// when it next creates the plugin.
INT WINAPI ShowOptions(HWND parent, HKEY dataKey)
{
    bool show = ReadShowSubtitles(dataKey);
    const INT_PTR answer = DialogBoxParamW(g_module, MAKEINTRESOURCEW(IDD_TEMPLATE_OPTIONS), parent,
                                           OptionsProcedure, reinterpret_cast<LPARAM>(&show));
    if (answer != IDOK)
        return 0;
    WriteShowSubtitles(dataKey, show);
    return 1;
}

}  // namespace

CE_API BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

INT WINAPI CreatePluginInstance(CVantoro* host, INT, CVantoroPlugin** instance, HKEY dataKey, INT, INT)
{
    TemplatePlugin* plugin = new TemplatePlugin{};
    plugin->host = host;
    LinkNodes(plugin->nodes, ReadShowSubtitles(dataKey));
    plugin->record.BuildNodes = BuildNodes;
    plugin->record.GetSoftKeys = GetSoftKeys;
    plugin->record.SoftKeyCommand = SoftKeyCommand;
    *instance = &plugin->record;
    return 1;
}

void WINAPI DestroyPluginInstance(CVantoroPlugin*)
{
    // Nothing is held outside the record, which the host frees.
}

INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count)
{
    if (*count < 1)
        return 0;
    entries[0].PluginId = kTemplatePluginId;
    LoadStringW(g_module, IDS_PLUGIN_NAME, entries[0].Name, 52);
    *count = 1;
    return 1;
}

SettingsProc WINAPI GetSettingsProc(INT pluginId)
{
    return pluginId == kTemplatePluginId ? ShowOptions : nullptr;
}
