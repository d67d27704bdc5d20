// pictures.dll: the module's one plugin and the contract's four exports.
#include "PicturesPlugin.h"
#include "RecordProcedures.h"

#include <ce/ce.h>

namespace {

constexpr INT kPicturesPluginId = 0;
// The one plugin that QueryAvailablePlugins offers, under id 0.
constexpr OfferedPlugin kOffered[] = {{kPicturesPluginId, u"Pictures"}};

}  // namespace

CVantoroPlugin* PicturesPlugin::NewRecord()
{
    return RecordProcedures<PicturesPlugin>::NewRecord(this);
}

// The plugin id and the two trailing numbers are ignored; the instance reads its order from
// dataKey, and the call returns 1.
INT WINAPI CreatePluginInstance(CVantoro* host, INT, CVantoroPlugin** instance, HKEY dataKey, INT, INT)
{
    *instance = (new PicturesPlugin(host, dataKey))->NewRecord();
    return 1;
}

void WINAPI DestroyPluginInstance(CVantoroPlugin* instance)
{
    DeletePluginOf<PicturesPlugin>(instance);
}

INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count)
{
    return OfferPlugins(kOffered, entries, count);
}

SettingsProc WINAPI GetSettingsProc(INT)
{
    // No settings dialog for any plugin id.
    return nullptr;
}
