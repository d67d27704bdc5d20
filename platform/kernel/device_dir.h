// Where the device lives on the Linux side: the directory named by
// CEDEV_DEVICE, its file-system root and its registry hive.
#pragma once

#include <filesystem>
#include <string_view>

namespace ce {

// CEDEV_DEVICE's text as it is now, for a cheap look at whether the device
// changed; empty when it is not set.
std::string_view DeviceDirectoryName();

// Empty when CEDEV_DEVICE is not set.
std::filesystem::path DeviceDirectory();
std::filesystem::path DeviceFsRoot();
std::filesystem::path RegistryHivePath();

}  // namespace ce
