#include "kernel/device_paths.h"
#include "kernel/device_dir.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace ce {

namespace {

// CEDEV_TRACE_FS=1 reports every refused device path on stderr.
bool TraceOn()
{
    const char* value = std::getenv("CEDEV_TRACE_FS");
    return value && *value && *value != '0';
}

std::nullopt_t Refuse(std::u16string_view devicePath, DWORD error, const char* why)
{
    if (TraceOn())
        std::fprintf(stderr, "fs: \"%s\" refused: %s\n", ToUtf8(devicePath).c_str(), why);
    SetLastError(error);
    return std::nullopt;
}

bool IsValidName(std::u16string_view name)
{
    for (char16_t c : name) {
        if (c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos)
            return false;
    }
    return true;
}

std::vector<std::u16string_view> Components(std::u16string_view path)
{
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsDeviceSeparator(path[i])) {
            std::u16string_view part = path.substr(start, i - start);
            if (!part.empty() && part != u".")
                parts.push_back(part);
            start = i + 1;
        }
    }
    return parts;
}

std::optional<fs::path> CanonicalRoot()
{
    if (DeviceDirectory().empty())
        return std::nullopt;
    std::error_code error;
    fs::path root = fs::canonical(DeviceFsRoot(), error);
    if (error)
        return std::nullopt;
    return root;
}

// The canonical form of path when it exists and lies inside root.
std::optional<fs::path> Contain(const fs::path& root, const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    auto [r, p] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
    if (r != root.end())
        return std::nullopt;
    return canonical;
}

// The on-disk name in folder that matches name without case; the exact
// spelling wins, then the first in byte order, so the choice is stable.
std::optional<fs::path> FindEntry(const fs::path& folder, std::u16string_view name)
{
    fs::path exact = ToUtf8(name);
    std::error_code error;
    if (fs::symlink_status(folder / exact, error).type() != fs::file_type::not_found && !error)
        return exact;
    std::optional<fs::path> found;
    for (const auto& entry : FolderEntries(folder)) {
        fs::path candidate = entry.filename();
        if (EqualsIgnoreCase(FromUtf8(candidate.native()), name) && (!found || candidate < *found))
            found = candidate;
    }
    return found;
}

}  // namespace

bool IsDeviceSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

std::vector<fs::path> FolderEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

std::optional<fs::path> ContainedPath(const fs::path& linuxPath)
{
    auto root = CanonicalRoot();
    return root ? Contain(*root, linuxPath) : std::nullopt;
}

std::optional<fs::path> ResolveDevicePath(std::u16string_view devicePath, bool mustExist)
{
    auto root = CanonicalRoot();
    if (!root)
        return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "no device (CEDEV_DEVICE)");
    auto parts = Components(devicePath);
    fs::path current = *root;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        if (parts[i] == u"..")
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "\"..\"");
        if (!IsValidName(parts[i]))
            return Refuse(devicePath, ERROR_INVALID_NAME, "invalid name");
        auto entry = FindEntry(current, parts[i]);
        if (!entry && !last)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "missing folder");
        if (!entry && mustExist)
            return Refuse(devicePath, ERROR_FILE_NOT_FOUND, "missing file");
        if (!entry)
            return current / ToUtf8(parts[i]);
        auto next = Contain(*root, current / *entry);
        if (!next)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "link out of the device or to nothing");
        std::error_code error;
        if (!last && !fs::is_directory(*next, error))
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "not a folder");
        current = *next;
    }
    return current;
}

std::optional<std::u16string> DevicePathOf(const fs::path& linuxPath)
{
    auto root = CanonicalRoot();
    auto path = root ? Contain(*root, linuxPath) : std::nullopt;
    if (!path)
        return std::nullopt;
    std::u16string devicePath;
    for (const auto& part : path->lexically_relative(*root)) {
        if (part != ".")
            devicePath += u"\\" + FromUtf8(part.native());
    }
    return devicePath.empty() ? u"\\" : devicePath;
}

std::u16string_view DeviceFolderOf(std::u16string_view devicePath)
{
    auto last = std::find_if(devicePath.rbegin(), devicePath.rend(), IsDeviceSeparator);
    return devicePath.substr(0, static_cast<size_t>(devicePath.rend() - last));
}

std::u16string_view DeviceNameOf(std::u16string_view devicePath)
{
    return devicePath.substr(DeviceFolderOf(devicePath).size());
}

}  // namespace ce
