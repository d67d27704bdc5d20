// For tests on the Linux side: puts the built test plugin module into a
// device's plugins folder, where LoadLibraryW and the host find it.
#pragma once

#include "testplugin_control.h"

#include <ce/kernel.h>

#include <filesystem>
#include <string>

// The plugins folder below a device's fs/ directory, as the file system
// stores it: the device path without its leading backslash, with '/'.
inline std::filesystem::path TestPluginFolderBelow(const std::filesystem::path& fsRoot)
{
    std::string relative;
    for (const WCHAR* c = kVantoroPluginsFolder; *c; ++c)
        relative.push_back(*c == u'\\' ? '/' : static_cast<char>(*c));
    return fsRoot / relative.substr(relative.find_first_not_of('/'));
}

// The installed module's path on the device.
inline std::u16string TestPluginDevicePath()
{
    return std::u16string(kVantoroPluginsFolder) + kTestPluginModuleName;
}

// Copies the module (replacing an older copy) and answers its device path.
inline std::u16string InstallTestPlugin(const std::filesystem::path& fsRoot)
{
    std::string name;
    for (const WCHAR* c = kTestPluginModuleName; *c; ++c)
        name.push_back(static_cast<char>(*c));
    const std::filesystem::path folder = TestPluginFolderBelow(fsRoot);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TESTPLUGIN_MODULE_PATH, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
    return TestPluginDevicePath();
}

// Loads the installed module into this process and answers its control
// export; null when the module does not load.
inline PFN_TestPluginControl LoadTestPluginControl()
{
    HMODULE module = LoadLibraryW(TestPluginDevicePath().c_str());
    if (!module)
        return nullptr;
    return reinterpret_cast<PFN_TestPluginControl>(GetProcAddressW(module, kTestPluginControlExport));
}
