// The test plugin module on a device of its own, driven through its exports
// the way the host and the applet drive it, with a host that records the
// services the plugin asks for.
#pragma once

#include "kernel/tests/temp_device.h"
#include "registry/hive_session.h"
#include "testplugin_install.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The services a plugin may call; records each call by name.
class RecordingHost final : public CVantoro {
public:
    struct Call {
        std::string service;
        CVantoroPlugin* plugin;
        std::vector<INT> area;  // CopyBackground's area
    };

    std::vector<Call> calls;
    // OpenPluginDataKey opens this key of HKEY_CURRENT_USER, or answers 0.
    const WCHAR* dataKeyPath = nullptr;

    void OpenPluginDataKey(CVantoroPlugin* plugin, HKEY* key) override
    {
        calls.push_back({"OpenPluginDataKey", plugin, {}});
        *key = nullptr;
        if (dataKeyPath)
            RegOpenKeyExW(HKEY_CURRENT_USER, dataKeyPath, 0, KEY_ALL_ACCESS, key);
    }
    void BuildNodesDone(CVantoroPlugin* plugin, CVantoroNode*, INT) override
    {
        calls.push_back({"BuildNodesDone", plugin, {}});
    }
    void RequestBuildNodes(CVantoroPlugin* plugin) override { calls.push_back({"RequestBuildNodes", plugin, {}}); }
    void ClosePanel(CVantoroPlugin* plugin) override { calls.push_back({"ClosePanel", plugin, {}}); }
    void CopyBackground(CVantoroPlugin* plugin, HDC, const INT area[4]) override
    {
        calls.push_back({"CopyBackground", plugin, {area[0], area[1], area[2], area[3]}});
    }
    void Activate(LPARAM) override { calls.push_back({"Activate", nullptr, {}}); }

    std::vector<std::string> Services() const
    {
        std::vector<std::string> names;
        for (const Call& call : calls)
            names.push_back(call.service);
        return names;
    }
};

// A "Data" value for an instance: a number or a text.
struct DataValue {
    const WCHAR* name;
    std::optional<DWORD> number;
    std::u16string text;
};

inline DataValue Number(const WCHAR* name, DWORD value)
{
    return {name, value, {}};
}

inline DataValue Text(const WCHAR* name, std::u16string value)
{
    return {name, std::nullopt, std::move(value)};
}

inline constexpr const WCHAR* kDataKeyPath = u"Software\\TestPluginTests\\Data";

// A plugin module on a device, driven through the contract's exports the way
// the host and the applet drive it; the instances a test leaves are
// destroyed and freed as the host does.
class PluginModuleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (CVantoroPlugin* plugin : live_)
            DestroyAndFree(plugin);
        if (module_)
            FreeLibrary(module_);
        ce::HiveSession::CloseHive();
    }

    // Loads the module at its device path and finds the contract's exports.
    void LoadModule(const std::u16string& path)
    {
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr) << "LoadLibraryW failed with " << GetLastError();
        create_ = Export<PFN_CreatePluginInstance>(kCreatePluginInstanceExport);
        destroy_ = Export<PFN_DestroyPluginInstance>(kDestroyPluginInstanceExport);
        query_ = Export<PFN_QueryAvailablePlugins>(kQueryAvailablePluginsExport);
        settings_ = Export<PFN_GetSettingsProc>(kGetSettingsProcExport);
        ASSERT_TRUE(create_ && destroy_ && query_ && settings_);
    }

    template <typename Fn>
    Fn Export(const WCHAR* name)
    {
        return reinterpret_cast<Fn>(GetProcAddressW(module_, name));
    }

    // Creates an instance with the values in its "Data" key, as the host
    // does: the key open for reading during the call only.
    CVantoroPlugin* Create(INT pluginId, const std::vector<DataValue>& values = {}, INT cellWidth = 60,
                           INT cellHeight = 53)
    {
        HKEY key = WriteDataKey(values);
        CVantoroPlugin* plugin = nullptr;
        create_(&host_, pluginId, &plugin, key, cellWidth, cellHeight);
        RegCloseKey(key);
        if (plugin)
            live_.push_back(plugin);
        return plugin;
    }

    void Destroy(CVantoroPlugin* plugin)
    {
        std::erase(live_, plugin);
        DestroyAndFree(plugin);
    }

    // Replaces the "Data" key's values and answers it open for reading.
    static HKEY WriteDataKey(const std::vector<DataValue>& values)
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, kDataKeyPath);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kDataKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (const DataValue& value : values) {
            if (value.number) {
                const DWORD number = *value.number;
                RegSetValueExW(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                               sizeof(number));
            } else {
                RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                               static_cast<DWORD>((value.text.size() + 1) * sizeof(WCHAR)));
            }
        }
        RegCloseKey(key);
        RegOpenKeyExW(HKEY_CURRENT_USER, kDataKeyPath, 0, KEY_READ, &key);
        return key;
    }

    HMODULE module_ = nullptr;
    RecordingHost host_;
    PFN_CreatePluginInstance create_ = nullptr;
    PFN_DestroyPluginInstance destroy_ = nullptr;
    PFN_QueryAvailablePlugins query_ = nullptr;
    PFN_GetSettingsProc settings_ = nullptr;

private:
    void DestroyAndFree(CVantoroPlugin* plugin)
    {
        destroy_(plugin);
        ::operator delete(plugin);
    }

    std::vector<CVantoroPlugin*> live_;
};

// The test plugin module on a device of its own, with its control export.
class TestPluginTest : public PluginModuleTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoadModule(InstallTestPlugin(device_.Fs())));
        control_ = Export<PFN_TestPluginControl>(kTestPluginControlExport);
        ASSERT_TRUE(control_);
        ASSERT_TRUE(Control(kTestPluginReset));
    }

    bool Control(TestPluginCommandId id, CVantoroPlugin* instance = nullptr, INT value = 0)
    {
        TestPluginCommand command{};
        command.Id = id;
        command.Instance = instance;
        command.Value = value;
        return control_(&command) != 0;
    }

    TestPluginConfig ConfigOf(CVantoroPlugin* instance, INT pluginId = 0)
    {
        TestPluginCommand command{};
        command.Id = kTestPluginGetConfig;
        command.Instance = instance;
        command.PluginId = pluginId;
        EXPECT_TRUE(control_(&command));
        return command.Config;
    }

    bool SetConfig(CVantoroPlugin* instance, INT pluginId, const TestPluginConfig& config)
    {
        TestPluginCommand command{};
        command.Id = kTestPluginSetConfig;
        command.Instance = instance;
        command.PluginId = pluginId;
        command.Config = config;
        return control_(&command) != 0;
    }

    TestPluginState State(CVantoroPlugin* instance = nullptr)
    {
        TestPluginCommand command{};
        command.Id = kTestPluginGetState;
        command.Instance = instance;
        EXPECT_TRUE(control_(&command));
        return command.State;
    }

    std::vector<TestPluginLogEntry> Log()
    {
        TestPluginCommand command{};
        command.Id = kTestPluginReadLog;
        control_(&command);
        std::vector<TestPluginLogEntry> entries(static_cast<size_t>(command.Count));
        command.Entries = entries.data();
        command.Capacity = command.Count;
        control_(&command);
        return entries;
    }

    // Empties the log and the host's record, between the rows of a table.
    void ForgetCalls()
    {
        host_.calls.clear();
        Control(kTestPluginClearLog);
    }

    // The log's entries for one call.
    std::vector<TestPluginLogEntry> LogOf(TestPluginCall call)
    {
        std::vector<TestPluginLogEntry> entries;
        for (const TestPluginLogEntry& entry : Log()) {
            if (entry.Call == call)
                entries.push_back(entry);
        }
        return entries;
    }

    TempDevice device_;
    PFN_TestPluginControl control_ = nullptr;
};

inline std::u16string Decimal(INT value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The nodes of a list in chain order, checking the links on the way.
inline std::vector<const CVantoroNode*> Chain(const CVantoroNode* first)
{
    std::vector<const CVantoroNode*> nodes;
    for (const CVantoroNode* node = first; node; node = node->Next) {
        EXPECT_EQ(node->Prev, nodes.empty() ? nullptr : nodes.back()) << "node " << nodes.size();
        nodes.push_back(node);
    }
    return nodes;
}

// The arguments BuildNodes gets from a host with a 240-pixel screen.
struct BuildCall {
    BuildNodeCancel cancel{};
    INT count = -1;
    INT cellWidth = 60;
    INT cellHeight = 53;
    INT panelWidth = 224;
    INT panelHeight = 117;

    CVantoroNode* Run(CVantoroPlugin* plugin)
    {
        return plugin->BuildNodes(plugin, &cancel, &count, &cellWidth, &cellHeight, panelWidth, panelHeight);
    }
};
