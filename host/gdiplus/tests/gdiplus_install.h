// Module files on the in-process device's "\windows" folder, where the host
// finds "Gdiplus.dll". A file is put there only while it is not there
// already: a loaded module's file must not be rewritten.
#pragma once

#include <ce/cedev.h>

#include <cstdlib>
#include <filesystem>

namespace vantoro::test {

inline std::filesystem::path DeviceWindowsFolder()
{
    return std::filesystem::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs" / "windows";
}

inline void InstallModuleFile(const std::filesystem::path& built, const char* name)
{
    std::filesystem::create_directories(DeviceWindowsFolder());
    const std::filesystem::path target = DeviceWindowsFolder() / name;
    if (!std::filesystem::exists(target))
        std::filesystem::copy_file(built, target);
}

#ifdef GDIPLUS_MODULE_PATH
// The GDI+ module as the device installs it, "\windows\gdiplus.dll".
inline void InstallGdiplus() { InstallModuleFile(GDIPLUS_MODULE_PATH, "gdiplus.dll"); }
#endif
inline void RemoveGdiplus() { std::filesystem::remove(DeviceWindowsFolder() / "gdiplus.dll"); }

}  // namespace vantoro::test
