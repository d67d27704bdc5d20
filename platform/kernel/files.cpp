// File search and attributes on the device file system.
#include "kernel/device_paths.h"
#include "kernel/handle_table.h"
#include "kernel/wildcard.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace ce {

namespace {

// The matches of one search, taken when it starts: later changes to the
// folder do not show, and the order (names without case) is stable.
class FindFile final : public KernelObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::FindFile;

    explicit FindFile(std::vector<WIN32_FIND_DATAW> entries) : KernelObject(kKind), entries_(std::move(entries)) {}

    bool Next(WIN32_FIND_DATAW& data)
    {
        std::lock_guard guard(lock_);
        if (next_ == entries_.size())
            return false;
        data = entries_[next_++];
        return true;
    }

private:
    std::mutex lock_;
    std::vector<WIN32_FIND_DATAW> entries_;
    size_t next_ = 0;
};

// 100-nanosecond intervals since 1601-01-01, the platform's file time.
FILETIME ToFileTime(const struct timespec& time)
{
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Files answer FILE_ATTRIBUTE_ARCHIVE, as a file written on the device does;
// a file its owner may not write is read-only.
DWORD AttributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

// The record of one folder entry; false for an entry the device cannot show
// (a link out of the root, a name too long, a FIFO or socket).
bool DescribeEntry(const fs::path& entry, WIN32_FIND_DATAW& data)
{
    std::u16string name = FromUtf8(entry.filename().native());
    auto target = ContainedPath(entry);
    struct stat info;
    // The device holds files and folders only; anything else is not shown.
    if (name.size() >= MAX_PATH || !target || stat(target->c_str(), &info) != 0 ||
        !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return false;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = AttributesOf(info);
    data.ftCreationTime = ToFileTime(info.st_mtim);
    data.ftLastAccessTime = ToFileTime(info.st_atim);
    data.ftLastWriteTime = ToFileTime(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        data.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.st_size);
    }
    name.copy(data.cFileName, name.size());
    data.cFileName[name.size()] = 0;
    return true;
}

std::vector<WIN32_FIND_DATAW> MatchingEntries(const fs::path& folder, std::u16string_view pattern)
{
    std::vector<WIN32_FIND_DATAW> entries;
    for (const auto& entry : FolderEntries(folder)) {
        WIN32_FIND_DATAW data;
        if (MatchesWildcard(pattern, FromUtf8(entry.filename().native())) && DescribeEntry(entry, data))
            entries.push_back(data);
    }
    std::sort(entries.begin(), entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        int folded = _wcsicmp(a.cFileName, b.cFileName);
        return folded != 0 ? folded < 0 : wcscmp(a.cFileName, b.cFileName) < 0;
    });
    return entries;
}

// The folder of a search pattern; sets the platform's error when it is not one.
std::optional<fs::path> SearchFolder(std::u16string_view folderPath)
{
    auto folder = ResolveDevicePath(folderPath, true);
    if (!folder) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_directory(*folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    return folder;
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData)
{
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view path(fileName);
    std::u16string_view pattern = DeviceNameOf(path);
    if (pattern.find_first_of(u"<>:\"|") != std::u16string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    auto folder = SearchFolder(DeviceFolderOf(path));
    if (!folder)
        return INVALID_HANDLE_VALUE;
    auto entries = MatchingEntries(*folder, pattern);
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindFile>(std::move(entries));
    find->Next(*findData);
    return HandleTable::Instance().Insert(std::move(find));
}

CE_API BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData)
{
    auto search = HandleTable::Instance().Get<FindFile>(find);
    if (!search)
        return FALSE;
    if (!findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!search->Next(*findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

CE_API BOOL FindClose(HANDLE find)
{
    if (!HandleTable::Instance().Get<FindFile>(find))
        return FALSE;
    return HandleTable::Instance().Remove(find) ? TRUE : FALSE;
}

CE_API DWORD GetFileAttributesW(LPCWSTR fileName)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    auto path = ResolveDevicePath(fileName, true);
    struct stat info;
    if (!path)
        return INVALID_FILE_ATTRIBUTES;
    if (stat(path->c_str(), &info) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(info);
}
