#include "kernel/device_dir.h"

#include <ce/cedev.h>

#include <cstdlib>

namespace ce {

// Read on every call, not cached: tests point one process at several devices.
std::string_view DeviceDirectoryName()
{
    const char* dir = std::getenv(CEDEV_DEVICE_ENV);
    return dir ? std::string_view(dir) : std::string_view();
}

std::filesystem::path DeviceDirectory()
{
    return std::filesystem::path(DeviceDirectoryName());
}

std::filesystem::path DeviceFsRoot()
{
    return DeviceDirectory() / "fs";
}

std::filesystem::path RegistryHivePath()
{
    return DeviceDirectory() / "registry.db";
}

}  // namespace ce
