#include "kernel/device_paths.h"
#include "kernel/device_dir.h"
#include "kernel/trace.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// The walk down a device path joins names as text: a std::filesystem::path
// takes itself apart into components at every join, which costs more than
// the look at the disk each step makes.
std::string Join(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// What path names, a link not followed: a link, a folder or something else;
// nothing when there is nothing to look at.
std::optional<fs::file_type> LinkType(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISLNK(info.st_mode))
        return fs::file_type::symlink;
    return S_ISDIR(info.st_mode) ? fs::file_type::directory : fs::file_type::unknown;
}

// An entry of a folder: its on-disk name and its type, a link not followed.
struct FolderEntry {
    std::string name;
    fs::file_type type = fs::file_type::none;
};

// The on-disk name in folder that matches name without case; the exact
// spelling wins, then the first in byte order, so the choice is stable.
std::optional<FolderEntry> FindEntry(const std::string& folder, std::u16string_view name)
{
    std::string exact = ToUtf8(name);
    if (auto type = LinkType(Join(folder, exact)))
        return FolderEntry{std::move(exact), *type};
    std::optional<std::string> found;
    for (const auto& entry : FolderEntries(folder)) {
        std::string candidate = entry.filename().native();
        if (EqualsIgnoreCase(FromUtf8(candidate), name) && (!found || candidate < *found))
            found = std::move(candidate);
    }
    if (!found)
        return std::nullopt;
    fs::file_type type = LinkType(Join(folder, *found)).value_or(fs::file_type::none);
    return FolderEntry{std::move(*found), type};
}

// One step of a walk down from the canonical root: a plain entry of a
// canonical folder is canonical as it stands, so only a link costs a
// resolution, which must end inside the root. The type is the target's.
std::optional<std::string> StepInto(const fs::path& root, const std::string& current, FolderEntry& entry)
{
    std::string next = Join(current, entry.name);
    if (entry.type != fs::file_type::symlink)
        return next;
    auto target = Contain(root, next);
    if (!target)
        return std::nullopt;
    std::error_code error;
    entry.type = fs::status(*target, error).type();
    return target->native();
}

// The path as spelt, when every name in it is on the disk in that very
// spelling and none is a link: then the walk below would take each name as
// it is, and one open that refuses links anywhere on the way says so with a
// single look at the disk. Anything else (another case, a link, a missing
// name, a name the walk refuses) is left to the walk.
std::optional<std::string> ExactPath(const fs::path& root, const std::vector<std::u16string_view>& parts)
{
    std::string path = root.native();
    for (std::u16string_view part : parts) {
        if (part == u".." || !IsValidName(part))
            return std::nullopt;
        path = Join(path, ToUtf8(part));
    }
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd < 0)
        return std::nullopt;
    close(static_cast<int>(fd));
    return path;
}

}  // namespace

// Every device path starts here, and resolving the root costs a system call
// per folder of the device directory's own path: each thread keeps its last
// answer for the root it was asked about.
std::optional<fs::path> CanonicalDeviceRoot()
{
    const std::string_view directory = DeviceDirectoryName();
    if (directory.empty())
        return std::nullopt;
    thread_local std::string asked;
    thread_local fs::path answer;
    if (!answer.empty() && directory == asked)
        return answer;
    std::error_code error;
    fs::path root = fs::canonical(DeviceFsRoot(), error);
    if (error)
        return std::nullopt;
    asked = directory;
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
    if (auto exact = parts.empty() ? std::nullopt : ExactPath(*root, parts))
        return fs::path(std::move(*exact));
    std::string current = root->native();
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
            return fs::path(Join(current, ToUtf8(parts[i])));
        auto next = StepInto(*root, current, *entry);
        if (!next)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "link out of the device or to nothing");
        if (!last && entry->type != fs::file_type::directory)
            return Refuse(devicePath, ERROR_PATH_NOT_FOUND, "not a folder");
        current = std::move(*next);
    }
    return fs::path(std::move(current));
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

// Both paths are canonical, so the one's text begins with the other's, and
// what follows is the device path with '/' for its separator.
std::u16string DevicePathBelow(const fs::path& root, const fs::path& canonicalPath)
{
    std::u16string devicePath = FromUtf8(std::string_view(canonicalPath.native()).substr(root.native().size()));
    std::replace(devicePath.begin(), devicePath.end(), u'/', u'\\');
    if (devicePath.empty() || devicePath.front() != u'\\')
        devicePath.insert(devicePath.begin(), u'\\');
    return devicePath;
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
