#include "ItemRecord.h"

#include "RegistryLayout.h"

ItemRecord ReadItemRecord(const RegistryKey& itemKey)
{
    ItemRecord record;
    itemKey.ReadString(kItemAssemblyValue, record.assembly, kMaxAssemblyLength + 1);
    record.pluginId = static_cast<INT>(itemKey.ReadDword(kItemPluginIdValue));
    record.color = itemKey.ReadDword(kItemColorValue);
    return record;
}
