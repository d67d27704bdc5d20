// A plugin module with one plugin: a page of three fixed items, a soft key
// that rebuilds the page and one that closes the panel.
#include <VantoroPlugin.h>
#include <ce/ce.h>

namespace {

constexpr INT kTemplatePluginId = 0;

struct ItemText {
    const WCHAR* title;
    const WCHAR* subtitle;
};

constexpr ItemText kItems[] = {
    {u"First", u"The first item"},
    {u"Second", u"The second item"},
    {u"Third", u"The third item"},
};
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
        wcscpy_s(nodes[i].Title, 40, kItems[i].title);
        wcscpy_s(nodes[i].Subtitle, 40, kItems[i].subtitle);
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
    wcscpy_s(first->Label, 20, u"Refresh");
    first->Visible = 1;
    wcscpy_s(second->Label, 20, u"Close");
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
    wcscpy_s(entries[0].Name, 52, u"Template");
    *count = 1;
    return 1;
}

SettingsProc WINAPI GetSettingsProc(INT)
{
    return nullptr;  // no options
}
