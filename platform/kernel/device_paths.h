// Device paths ("\windows\gdiplus.dll") and the Linux files below the
// device's fs/ root that they name. Every part of libce that touches a device
// file goes through here, so the root is enforced in one place.
#pragma once

#include <ce/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// The Linux path a device path names, found case-insensitively one component
// at a time. Both separators are taken and the path always starts at the
// device root (the platform has no current folder). With mustExist false the
// last component may be missing (a file about to be created); its name is
// then kept as given. On failure answers nothing and sets the last error:
// ERROR_FILE_NOT_FOUND for a missing last component, ERROR_INVALID_NAME for a
// component a device name cannot be, ERROR_PATH_NOT_FOUND for everything else:
// a missing folder, no device, "..", or a symbolic link that leads out of
// the root or nowhere. Such links are refused, never followed.
std::optional<std::filesystem::path> ResolveDevicePath(std::u16string_view devicePath, bool mustExist);

// A descriptor for reading the regular file at a Linux path that
// ResolveDevicePath gave, or -1 with the last error set. The device's file
// system holds files and folders only: anything else found there (a FIFO, a
// socket, a device node) is refused with ERROR_ACCESS_DENIED, as the platform
// refuses to open what is not a file, and is never waited on. A folder is
// refused the same way. The caller closes the descriptor.
int OpenDeviceFile(const std::filesystem::path& linuxPath);

// Up to maxBytes from the start of such a file; nothing, with the last
// error set, when it cannot be opened or read.
std::optional<std::string> ReadDeviceFile(const std::filesystem::path& linuxPath, size_t maxBytes);

// The device's fs/ root with links resolved; nothing when there is no device.
std::optional<std::filesystem::path> CanonicalDeviceRoot();

// The device path of a Linux file inside the device root, with the names as
// they are on disk; nothing for a file outside it.
std::optional<std::u16string> DevicePathOf(const std::filesystem::path& linuxPath);

// The same from the names alone, for a path already known to be canonical and
// inside the canonical root, as ResolveDevicePath's answers are: no system call.
std::u16string DevicePathBelow(const std::filesystem::path& root, const std::filesystem::path& canonicalPath);

// The canonical Linux path, when it lies inside the device root (links
// followed); nothing otherwise, or when it does not exist.
std::optional<std::filesystem::path> ContainedPath(const std::filesystem::path& linuxPath);

// The folder part of a device path with its trailing separator ("\a\b\" of
// "\a\b\c"), and the last name ("c"). The folder is empty for a bare name.
std::u16string_view DeviceFolderOf(std::u16string_view devicePath);
std::u16string_view DeviceNameOf(std::u16string_view devicePath);

bool IsDeviceSeparator(char16_t c);

// The full Linux paths of a folder's entries, without "." and ".."; empty when
// the folder cannot be read. Never throws.
std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder);

}  // namespace ce
