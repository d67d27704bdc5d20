// What the benchmarks that run a host share: the test plugin module
// installed on the device, plugin items and settings in its registry, and
// the message pump.
#pragma once

#include "RegistryLayout.h"
#include "settings_writer.h"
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
        control = LoadTestPluginControl();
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
    vantoro::test::ClearSettings();
    for (int i = 0; i < count; ++i) {
        const DWORD id = kTestPluginFirstId + i % kTestPluginIdCount;
        if (!vantoro::test::StoreItem({vantoro::test::ItemKeyName(i), kTestPluginModuleName, id}))
            std::abort();
    }
}

inline void WriteSetting(const WCHAR* name, DWORD value)
{
    if (!vantoro::test::StoreSetting(name, value))
        std::abort();
}

// Handles everything that is queued now, without waiting.
inline void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

}  // namespace bench
