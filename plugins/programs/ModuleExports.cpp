// programs.dll: the module's one plugin and the contract's four exports.
#include "ProgramsPlugin.h"
#include "RecordProcedures.h"

#include <ce/ce.h>

namespace {

constexpr INT kProgramsPluginId = 0;
// The one plugin that QueryAvailablePlugins offers, under id 0.
constexpr OfferedPlugin kOffered[] = {{kProgramsPluginId, u"Programs"}};

// The node is one this plugin built, so it is taken as a PageNode; whether the start succeeded is
// not passed back, and the byte pointer is unused.
void WINAPI ActivateNode(CVantoroPlugin*, CVantoroNode* node, BYTE*)
{
    ProgramsPlugin::Start(*static_cast<PageNode*>(node));
}

}  // namespace

CVantoroPlugin* ProgramsPlugin::NewRecord()
{
    CVantoroPlugin* record = RecordProcedures<ProgramsPlugin>::NewRecord(this);
    // Set on the record that RecordProcedures made, so choosing an item starts its program.
    record->ActivateNode = ActivateNode;
    return record;
}

// The plugin keeps no settings, so the data key is ignored; the call returns 1.
INT WINAPI CreatePluginInstance(CVantoro* host, INT, CVantoroPlugin** instance, HKEY, INT, INT)
{
    *instance = (new ProgramsPlugin(host))->NewRecord();
    return 1;
}

void WINAPI DestroyPluginInstance(CVantoroPlugin* instance)
{
    DeletePluginOf<ProgramsPlugin>(instance);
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
