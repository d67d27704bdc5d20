// Installs the built device programs and modules into a device's fs/ under
// their device paths, from the manifest that the build writes next to cedev
// (or, for an installed cedev, the one in the device image's folder).
#pragma once

#include <filesystem>
#include <string>

namespace cedev::cli {

// Creates the device directory and its fs/ when missing and copies every
// file of the manifest in, replacing older copies; the registry is kept.
// False with `error` set when something could not be installed.
bool InstallDevice(const std::filesystem::path& device, std::string& error, int* count = nullptr);

// The folder of the running cedev, where its server and viewer are.
std::filesystem::path OwnDirectory();

// The Linux path below fs/ of a device path ("\windows\gdiplus.dll").
std::filesystem::path FsPathOf(const std::filesystem::path& device, const std::string& devicePath);

}  // namespace cedev::cli
