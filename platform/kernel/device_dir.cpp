#include "kernel/device_dir.h"

#include <ce/cedev.h>

#include <cstdlib>

namespace ce {

// Read on every call, not cached: tests point one process at several devices.
std::filesystem::path DeviceDirectory()
{
    const char* dir = std::getenv(CEDEV_DEVICE_ENV);
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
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
