// Where the device lives on the Linux side: the directory named by
// CEDEV_DEVICE, its file-system root and its registry hive.
#pragma once

#include <filesystem>

namespace ce {

// Empty when CEDEV_DEVICE is not set.
std::filesystem::path DeviceDirectory();
std::filesystem::path DeviceFsRoot();
std::filesystem::path RegistryHivePath();

}  // namespace ce
