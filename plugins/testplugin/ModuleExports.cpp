// The four exports of the plugin contract.
#include "TestPluginModule.h"

#include <ce/ce.h>

namespace {

// The applet would show a dialog here; the tests need only to know that the
// procedure ran and with which key, so it counts its showings in the key.
template <INT PluginId>
INT WINAPI ShowOptions(HWND parent, HKEY dataKey)
{
    DWORD shown = 0;
    RegistryGetDWORD(dataKey, nullptr, kTestPluginValueOptionsShown, &shown);
    RegistrySetDWORD(dataKey, nullptr, kTestPluginValueOptionsShown, shown + 1);
    TestPluginLogEntry entry = NewLogEntry(kTestPluginCallSettingsProc);
    entry.PluginId = PluginId;
    entry.Parent = parent;
    entry.Key = dataKey;
    TestPluginModule::Get().Log().Append(entry);
    return 0;
}

constexpr SettingsProc kOptionsProcedures[] = {ShowOptions<kTestPluginFirstId>, ShowOptions<kTestPluginFirstId + 1>};
static_assert(kTestPluginFirstId + INT(std::size(kOptionsProcedures)) == kTestPluginFirstIdWithoutOptions);

}  // namespace

INT WINAPI CreatePluginInstance(CVantoro* host, INT pluginId, CVantoroPlugin** instance, HKEY dataKey,
                                INT cellWidth, INT cellHeight)
{
    TestPluginModule& module = TestPluginModule::Get();
    *instance = module.Create(host, pluginId, dataKey)->Record();
    TestPluginLogEntry entry = NewLogEntry(kTestPluginCallCreatePluginInstance);
    entry.Instance = *instance;
    entry.PluginId = pluginId;
    entry.CellWidth = cellWidth;
    entry.CellHeight = cellHeight;
    entry.Key = dataKey;
    entry.Host = host;
    module.Log().Append(entry);
    return 1;
}

void WINAPI DestroyPluginInstance(CVantoroPlugin* instance)
{
    TestPluginModule& module = TestPluginModule::Get();
    TestPluginLogEntry entry = NewLogEntry(kTestPluginCallDestroyPluginInstance);
    entry.Instance = instance;
    if (const TestPluginInstance* live = module.Find(instance))
        entry.PluginId = live->PluginId();
    entry.Result = module.Destroy(instance);
    module.Log().Append(entry);
}

INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count)
{
    TestPluginLogEntry entry = NewLogEntry(kTestPluginCallQueryAvailablePlugins);
    entry.Count = *count;
    if (*count >= kTestPluginIdCount) {
        for (INT i = 0; i < kTestPluginIdCount; ++i) {
            entries[i].PluginId = kTestPluginFirstId + i;
            swprintf_s(entries[i].Name, u"Test Plugin %d", kTestPluginFirstId + i);
        }
        *count = kTestPluginIdCount;
        entry.Result = 1;
    }
    TestPluginModule::Get().Log().Append(entry);
    return entry.Result;
}

SettingsProc WINAPI GetSettingsProc(INT pluginId)
{
    const INT slot = pluginId - kTestPluginFirstId;
    const bool offered = slot >= 0 && slot < INT(std::size(kOptionsProcedures));
    TestPluginLogEntry entry = NewLogEntry(kTestPluginCallGetSettingsProc);
    entry.PluginId = pluginId;
    entry.Result = offered;
    TestPluginModule::Get().Log().Append(entry);
    return offered ? kOptionsProcedures[slot] : nullptr;
}
