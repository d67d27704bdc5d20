// A sample plugin module on a device, driven through its exports as the
// host and the applet drive it, with the recording host of the test plugin's
// tests. The device is the test program's own when it runs one, else a
// temporary device directory per test.
#pragma once

#include "tests/testplugin_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

// Makes the test plugin tests' "Data" key writer reachable from here.
struct DataKeyWriter : TestPluginTest {
    using TestPluginTest::WriteDataKey;
};

class SamplePluginTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (CVantoroPlugin* plugin : live_) {
            destroy_(plugin);
            ::operator delete(plugin);
        }
        if (module_)
            FreeLibrary(module_);
        ce::HiveSession::CloseHive();
    }

    std::filesystem::path Fs() const { return std::filesystem::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs"; }

    // Installs the built module under its device name and loads it.
    void Load(const char* builtModule, const std::string& name)
    {
        if (!std::getenv(CEDEV_DEVICE_ENV))
            device_ = std::make_unique<TempDevice>();
        const std::filesystem::path folder = TestPluginFolderBelow(Fs());
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(builtModule, folder / name, std::filesystem::copy_options::overwrite_existing);
        const std::u16string path = std::u16string(kVantoroPluginsFolder) + std::u16string(name.begin(), name.end());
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

    // Creates an instance as the host does: the "Data" key, holding the
    // values, open for reading during the call only. The host's
    // OpenPluginDataKey opens the same key.
    CVantoroPlugin* Create(INT pluginId, const std::vector<DataValue>& values = {})
    {
        HKEY key = DataKeyWriter::WriteDataKey(values);
        host_.dataKeyPath = kDataKeyPath;
        CVantoroPlugin* plugin = nullptr;
        create_(&host_, pluginId, &plugin, key, 60, 53);
        RegCloseKey(key);
        if (plugin)
            live_.push_back(plugin);
        return plugin;
    }

    void Destroy(CVantoroPlugin* plugin)
    {
        std::erase(live_, plugin);
        destroy_(plugin);
        ::operator delete(plugin);
    }

    static DWORD DataNumber(const WCHAR* name)
    {
        DWORD value = 0xFFFFFFFFu;
        RegistryGetDWORD(HKEY_CURRENT_USER, kDataKeyPath, name, &value);
        return value;
    }

    static std::vector<std::u16string> Titles(const CVantoroNode* first)
    {
        std::vector<std::u16string> titles;
        for (const CVantoroNode* node : Chain(first))
            titles.emplace_back(node->Title);
        return titles;
    }

    std::unique_ptr<TempDevice> device_;
    HMODULE module_ = nullptr;
    RecordingHost host_;
    PFN_CreatePluginInstance create_ = nullptr;
    PFN_DestroyPluginInstance destroy_ = nullptr;
    PFN_QueryAvailablePlugins query_ = nullptr;
    PFN_GetSettingsProc settings_ = nullptr;

private:
    std::vector<CVantoroPlugin*> live_;
};
