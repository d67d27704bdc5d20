// What the host reads of one plugin item.
#pragma once

#include "RegistryKey.h"

#include <ce/types.h>

// Characters of "Assembly" the host takes, the NUL not included.
inline constexpr DWORD kMaxAssemblyLength = 99;

struct ItemRecord {
    // The module's file name in the plugins folder. Empty when the value is
    // missing, not a string, or longer than kMaxAssemblyLength: the item then
    // names no module and fails to load like a missing file.
    WCHAR assembly[kMaxAssemblyLength + 1] = {};
    INT pluginId = 0;   // which plugin of the module; 0 when missing
    COLORREF color = 0; // tab and panel colour; 0 (black) when missing
};

ItemRecord ReadItemRecord(const RegistryKey& itemKey);
