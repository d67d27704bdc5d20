// What the benchmarks that run a host share: the test plugin module
// installed on the device, plugin items and settings in its registry, and
// the message pump.
#pragma once

#include "RegistryLayout.h"
#include "testplugin_install.h"

#include <ce/ce.h>

#include "bench_device.h"

#include <cstdlib>
#include <string>

namespace bench {

// A device with the test plugin module installed and its call log off.
struct PluginDevice : Device {
    PluginDevice(const char* name, int width, int height) : Device(name, width, height)
    {
        InstallTestPlugin(path / "fs");
        HMODULE module = LoadLibraryW((std::u16string(kVantoroPluginsFolder) + kTestPluginModuleName).c_str());
        control = reinterpret_cast<PFN_TestPluginControl>(GetProcAddressW(module, kTestPluginControlExport));
        if (!control)
            std::abort();
        TestPluginCommand quiet{};
        quiet.Id = kTestPluginEnableLog;
        control(&quiet);
    }
    // Every test plugin builds lists of `nodes` nodes.
    void SetNodesPerList(int nodes) const
    {
        for (INT id = kTestPluginFirstId; id < kTestPluginFirstId + kTestPluginIdCount; ++id) {
            TestPluginCommand command{};
            command.Id = kTestPluginGetConfig;
            command.PluginId = id;
            control(&command);
            command.Id = kTestPluginSetConfig;
            command.Config.Nodes = nodes;
            control(&command);
        }
    }

    PFN_TestPluginControl control = nullptr;
};

// Settings with `count` items of the test plugin module, the plugin ids in
// turn, and nothing else.
inline void WriteItems(int count)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
    const std::u16string items = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\";
    const std::u16string assembly = kTestPluginModuleName;
    for (int i = 0; i < count; ++i) {
        // Item keys are decimal numbers without leading zeros.
        std::u16string item = items;
        if (i >= 10)
            item += static_cast<char16_t>(u'0' + i / 10);
        item += static_cast<char16_t>(u'0' + i % 10);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, (item + u"\\" + kItemDataKeyName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
        RegCloseKey(key);
        RegOpenKeyExW(HKEY_CURRENT_USER, item.c_str(), 0, KEY_ALL_ACCESS, &key);
        RegSetValueExW(key, kItemAssemblyValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(assembly.c_str()),
                       static_cast<DWORD>((assembly.size() + 1) * sizeof(char16_t)));
        const DWORD id = kTestPluginFirstId + i % kTestPluginIdCount;
        RegSetValueExW(key, kItemPluginIdValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof(id));
        RegCloseKey(key);
    }
}

inline void WriteSetting(const WCHAR* name, DWORD value)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// Handles everything that is queued now, without waiting.
inline void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

}  // namespace bench
