// A sample plugin module on a device, driven through its exports as the
// host and the applet drive it, with the recording host of the test plugin's
// tests. The device is the test program's own when it runs one, else a
// temporary device directory per test.
#pragma once

#include "tests/testplugin_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

class SamplePluginTest : public PluginModuleTest {
protected:
    std::filesystem::path Fs() const { return std::filesystem::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs"; }

    // Installs the built module under its device name and loads it.
    void Load(const char* builtModule, const std::string& name)
    {
        if (!std::getenv(CEDEV_DEVICE_ENV))
            device_ = std::make_unique<TempDevice>();
        const std::filesystem::path folder = TestPluginFolderBelow(Fs());
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(builtModule, folder / name, std::filesystem::copy_options::overwrite_existing);
        LoadModule(std::u16string(kVantoroPluginsFolder) + std::u16string(name.begin(), name.end()));
    }

    // Creates an instance as the host does; the host's OpenPluginDataKey
    // opens the same "Data" key.
    CVantoroPlugin* Create(INT pluginId, const std::vector<DataValue>& values = {})
    {
        host_.dataKeyPath = kDataKeyPath;
        return PluginModuleTest::Create(pluginId, values);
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
};
