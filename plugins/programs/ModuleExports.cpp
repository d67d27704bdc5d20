// programs.dll: the module's one plugin and the contract's four exports.
#include "PluginRecord.h"
#include "ProgramsPlugin.h"

#include <ce/ce.h>

namespace {

constexpr INT kProgramsPluginId = 0;
constexpr OfferedPlugin kOffered[] = {{kProgramsPluginId, u"Programs"}};

ProgramsPlugin* Self(CVantoroPlugin* record)
{
    return PluginOf<ProgramsPlugin>(record);
}

CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* record, BuildNodeCancel* cancel, INT* count, INT*, INT*, INT, INT)
{
    return Self(record)->Build(cancel, count);
}

void WINAPI ActivateNode(CVantoroPlugin*, CVantoroNode* node, BYTE*)
{
    ProgramsPlugin::Start(*static_cast<PageNode*>(node));
}

void WINAPI ReleaseNodes(CVantoroPlugin* record, CVantoroNode* first, INT)
{
    Self(record)->Release(first);
}

void WINAPI GetSoftKeys(CVantoroPlugin*, SoftKey* first, SoftKey* second)
{
    CopyText(first->Label, u"Refresh");
    first->Visible = 1;
    CopyText(second->Label, u"Close");
    second->Visible = 1;
}

void WINAPI SoftKeyCommand(CVantoroPlugin* record, CVantoroNode*, INT isFirst)
{
    Self(record)->SoftKey(record, isFirst);
}

}  // namespace

CVantoroPlugin* ProgramsPlugin::NewRecord()
{
    CVantoroPlugin* record = NewPluginRecord(this);
    record->BuildNodes = BuildNodes;
    record->ActivateNode = ActivateNode;
    record->ReleaseNodes = ReleaseNodes;
    record->GetSoftKeys = GetSoftKeys;
    record->SoftKeyCommand = SoftKeyCommand;
    return record;
}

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
    return nullptr;
}
