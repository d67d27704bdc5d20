#include "PluginLoading.h"

#include "ItemEnumeration.h"
#include "ItemRecord.h"
#include "PluginModulePath.h"
#include "RegistryLayout.h"

#include <ce/kernel.h>
#include <ce/registry.h>
#include <ce/user.h>

#include <new>

namespace vantoro {

namespace {

constexpr const WCHAR* kLoadErrorText = u"Error Loading Plugin";
constexpr const WCHAR* kLoadErrorCaption = u"Vantoro";

// One box per item whose module does not give a plugin; it is shown before
// the host's windows exist, so it has no owner.
void ReportLoadError()
{
    MessageBoxW(nullptr, kLoadErrorText, kLoadErrorCaption, MB_OK);
}

// An item whose module cannot be loaded, has no CreatePluginInstance, or
// leaves the instance null gets the error box and no tab: in each case the
// item the user configured does not work. An item without its "Data" key is
// skipped silently.
void LoadPluginItem(::CVantoro& services, const LayoutMetrics& metrics, INT itemNumber, const RegistryKey& itemKey,
                    std::vector<CVantoroPlugin*>& plugins, std::vector<INT>& itemNumbers)
{
    const ItemRecord record = ReadItemRecord(itemKey);
    const RegistryKey dataKey(itemKey.Get(), kItemDataKeyName, KEY_READ);
    if (!dataKey.IsOpen())
        return;
    HMODULE module = LoadPluginModule(record.assembly);
    if (!module) {
        ReportLoadError();
        return;
    }
    auto create = reinterpret_cast<PFN_CreatePluginInstance>(GetProcAddressW(module, kCreatePluginInstanceExport));
    CVantoroPlugin* plugin = nullptr;
    if (create)
        create(&services, record.pluginId, &plugin, dataKey.Get(), metrics.cellWidth, metrics.cellHeight);
    if (!plugin) {
        ReportLoadError();
        return;
    }
    plugin->Color = record.color;
    plugins.push_back(plugin);
    itemNumbers.push_back(itemNumber);
    plugin->Module = module;
    // The plugin had the "Data" key only during CreatePluginInstance: it
    // closes here, then the item key.
}

}  // namespace

void LoadPluginItems(::CVantoro& services, const LayoutMetrics& metrics, std::vector<CVantoroPlugin*>& plugins,
                     std::vector<INT>& itemNumbers)
{
    // The enumeration holds the settings and "Items" keys open until every
    // item is done.
    const ItemEnumeration items;
    for (INT itemNumber : items.Numbers()) {
        const RegistryKey itemKey = items.OpenItem(itemNumber);
        if (itemKey.IsOpen())
            LoadPluginItem(services, metrics, itemNumber, itemKey, plugins, itemNumbers);
    }
}

void DestroyPluginInstances(std::vector<CVantoroPlugin*>& plugins, std::vector<INT>& itemNumbers)
{
    for (CVantoroPlugin* plugin : plugins) {
        auto destroy = plugin->Module ? reinterpret_cast<PFN_DestroyPluginInstance>(
                                            GetProcAddressW(plugin->Module, kDestroyPluginInstanceExport))
                                      : nullptr;
        if (destroy)
            destroy(plugin);
        // The module may have allocated a larger object that begins with the
        // record, so the record is freed without a size.
        ::operator delete(static_cast<void*>(plugin));
    }
    plugins.clear();
    itemNumbers.clear();
}

}  // namespace vantoro
