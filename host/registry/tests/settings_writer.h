// Writes the host's settings and plugin items into the device's registry,
// for tests and benchmarks. Each answers whether every write succeeded, so a
// test can assert it and a benchmark can stop on it.
#pragma once

#include "RegistryLayout.h"

#include <ce/ce.h>

#include <string>

namespace vantoro::test {

struct ItemSpec {
    std::u16string key;       // the item key's name below "Items"
    std::u16string assembly;  // empty: no "Assembly" value
    DWORD pluginId = 0;
    COLORREF color = 0;
    bool data = true;         // create the "Data" subkey
};

// Removes "ControlPanel\Vantoro" with everything below it.
inline void ClearSettings()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
}

inline bool StoreDword(const std::u16string& keyPath, const WCHAR* name, DWORD value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

inline bool StoreSetting(const WCHAR* name, DWORD value)
{
    return StoreDword(kSettingsKeyPath, name, value);
}

// Item keys are decimal numbers without leading zeros.
inline std::u16string ItemKeyName(int number)
{
    std::u16string name;
    do {
        name.insert(name.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number > 0);
    return name;
}

inline bool StoreItem(const ItemSpec& item)
{
    const std::u16string path = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\" + item.key;
    bool written = StoreDword(path, kItemPluginIdValue, item.pluginId) &&
                   StoreDword(path, kItemColorValue, item.color);
    if (written && !item.assembly.empty()) {
        HKEY key = nullptr;
        written = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS &&
                  RegSetValueExW(key, kItemAssemblyValue, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(item.assembly.c_str()),
                                 static_cast<DWORD>((item.assembly.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    if (written && item.data) {
        HKEY key = nullptr;
        written = RegCreateKeyExW(HKEY_CURRENT_USER, (path + u"\\" + kItemDataKeyName).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    return written;
}

}  // namespace vantoro::test
