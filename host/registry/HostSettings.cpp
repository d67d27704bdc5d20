#include "HostSettings.h"

#include "RegistryKey.h"
#include "RegistryLayout.h"

#include <ce/registry.h>

void LoadSettings(HostSettings& settings)
{
    RegistryKey key(HKEY_CURRENT_USER, kSettingsKeyPath, KEY_READ);
    if (!key.IsOpen())
        return;
    settings.autoClose = key.ReadDword(kAutoCloseValue) != 0;
    settings.enableAnimation = key.ReadDword(kEnableScrollAnimationValue) != 0;
    settings.tabSize = key.ReadDword(kTabSizeValue);
    settings.tabAlignment = key.ReadDword(kTabAlignmentValue);
}
