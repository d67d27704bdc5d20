#include "kernel/device_paths.h"
#include "kernel/device_dir.h"
#include "kernel/trace.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace fs = std::filesystem;

namespace ce {

namespace {

std::nullopt_t Refuse(std::u16string_view devicePath, DWORD error, const char* why)
{
    CE_TRACE(Files, "\"%s\" refused: %s", ToUtf8(devicePath).c_str(), why);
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

// An entry of a folder: its on-disk name and its type, a link not followed.
struct FolderEntry {
    fs::path name;
    fs::file_type type = fs::file_type::none;
};

// The on-disk name in folder that matches name without case; the exact
// spelling wins, then the first in byte order, so the choice is stable.
std::optional<FolderEntry> FindEntry(const fs::path& folder, std::u16string_view name)
{
    fs::path exact = ToUtf8(name);
    std::error_code error;
    fs::file_type type = fs::symlink_status(folder / exact, error).type();
    if (type != fs::file_type::not_found && !error)
        return FolderEntry{exact, type};
    std::optional<fs::path> found;
    for (const auto& entry : FolderEntries(folder)) {
        fs::path candidate = entry.filename();
        if (EqualsIgnoreCase(FromUtf8(candidate.native()), name) && (!found || candidate < *found))
            found = candidate;
    }
    if (!found)
        return std::nullopt;
    return FolderEntry{*found, fs::symlink_status(folder / *found, error).type()};
}

// One step of a walk down from the canonical root: a plain entry of a
// canonical folder is canonical as it stands, so only a link costs a
// resolution, which must end inside the root. The type is the target's.
std::optional<fs::path> StepInto(const fs::path& root, const fs::path& current, FolderEntry& entry)
{
    if (entry.type != fs::file_type::symlink)
        return current / entry.name;
    auto target = Contain(root, current / entry.name);
    std::error_code error;
    if (target)
        entry.type = fs::status(*target, error).type();
    return target;
}

}  // namespace

// Every device path starts here, and resolving the root costs a system call
// per folder of the device directory's own path: each thread keeps its last
// answer for the root it was asked about.
std::optional<fs::path> CanonicalDeviceRoot()
{
    if (DeviceDirectory().empty())
        return std::nullopt;
    thread_local fs::path asked;
    thread_local fs::path answer;
    fs::path fsRoot = DeviceFsRoot();
    if (!answer.empty() && fsRoot == asked)
        return answer;
    std::error_code error;
    fs::path root = fs::canonical(fsRoot, error);
    if (error)
        return std::nullopt;
    asked = std::move(fsRoot);
    answer = root;
    return root;
}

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
    auto root = CanonicalDeviceRoot();
    return root ? Contain(*root, linuxPath) : std::nullopt;
}

std::optional<fs::path> ResolveDevicePath(std::u16string_view devicePath, bool mustExist)
{
    auto root = CanonicalDeviceRoot();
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
        auto next = StepInto(*root, current, *entry);
        if (!next)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "link out of the device or to nothing");
        if (!last && entry->type != fs::file_type::directory)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "not a folder");
        current = *next;
    }
    return current;
}

int OpenDeviceFile(const fs::path& linuxPath)
{
    // Not blocking: opening a FIFO for reading would wait for a writer. The
    // kind is then read from what was opened, so nothing can be swapped in
    // between the look and the open.
    const int fd = open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    // A regular file never waits; reads from here on may block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadDeviceFile(const fs::path& linuxPath, size_t maxBytes)
{
    const int fd = OpenDeviceFile(linuxPath);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char chunk[65536];
    ssize_t got = 0;
    while (bytes.size() < maxBytes &&
           (got = read(fd, chunk, std::min(sizeof(chunk), maxBytes - bytes.size()))) > 0)
        bytes.append(chunk, static_cast<size_t>(got));
    close(fd);
    if (got < 0) {
        SetLastError(ERROR_READ_FAULT);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::u16string> DevicePathOf(const fs::path& linuxPath)
{
    auto root = CanonicalDeviceRoot();
    auto path = root ? Contain(*root, linuxPath) : std::nullopt;
    if (!path)
        return std::nullopt;
    return DevicePathBelow(*root, *path);
}

std::u16string DevicePathBelow(const fs::path& root, const fs::path& canonicalPath)
{
    std::u16string devicePath;
    for (const auto& part : canonicalPath.lexically_relative(root)) {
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
