// pictures.dll: the module's one plugin and the contract's four exports.
#include "PicturesPlugin.h"
#include "PluginRecord.h"

#include <ce/ce.h>

namespace {

constexpr INT kPicturesPluginId = 0;
constexpr OfferedPlugin kOffered[] = {{kPicturesPluginId, u"Pictures"}};

PicturesPlugin* Self(CVantoroPlugin* record)
{
    return PluginOf<PicturesPlugin>(record);
}

CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* record, BuildNodeCancel* cancel, INT* count, INT*, INT*, INT, INT)
{
    return Self(record)->Build(cancel, count);
}

void WINAPI ReleaseNodes(CVantoroPlugin* record, CVantoroNode* first, INT)
{
    Self(record)->Release(first);
}

void WINAPI GetSoftKeys(CVantoroPlugin* record, SoftKey* first, SoftKey* second)
{
    CopyText(first->Label, OrderLabel(Self(record)->Order()));
    first->Visible = 1;
    CopyText(second->Label, u"Close");
    second->Visible = 1;
}

void WINAPI SoftKeyCommand(CVantoroPlugin* record, CVantoroNode*, INT isFirst)
{
    if (isFirst)
        Self(record)->NextOrder(record);
    else
        Self(record)->Close(record);
}

}  // namespace

CVantoroPlugin* PicturesPlugin::NewRecord()
{
    CVantoroPlugin* record = NewPluginRecord(this);
    record->BuildNodes = BuildNodes;
    record->ReleaseNodes = ReleaseNodes;
    record->GetSoftKeys = GetSoftKeys;
    record->SoftKeyCommand = SoftKeyCommand;
    return record;
}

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
    return nullptr;
}
