// A plugin module with one plugin: a page of three fixed items, a soft key
// that rebuilds the page and one that closes the panel.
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

void LinkNodes(CVantoroNode* nodes)
{
    for (INT i = 0; i < kItemCount; ++i) {
        LoadStringW(g_module, kItems[i], nodes[i].Title, 40);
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

}  // namespace

CE_API BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

INT WINAPI CreatePluginInstance(CVantoro* host, INT, CVantoroPlugin** instance, HKEY, INT, INT)
{
    TemplatePlugin* plugin = new TemplatePlugin{};
    plugin->host = host;
    LinkNodes(plugin->nodes);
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

SettingsProc WINAPI GetSettingsProc(INT)
{
    return nullptr;  // no options
}
