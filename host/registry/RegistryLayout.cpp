#include "RegistryLayout.h"

#include <ce/crt.h>

bool FormatItemDataKeyPath(INT itemNumber, WCHAR* path, size_t size)
{
    return swprintf_s(path, size, u"%s\\%s\\%d\\%s", kSettingsKeyPath, kItemsKeyName, itemNumber,
                      kItemDataKeyName) >= 0;
}
