#include "kernel/tests/temp_device.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Found {
    std::u16string name;
    DWORD attributes;
    DWORD size;
};

// Runs a whole search; the error is GetLastError after the failing call.
std::vector<Found> Search(const char16_t* pattern, DWORD& error)
{
    std::vector<Found> found;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return found;
    }
    do {
        found.push_back({data.cFileName, data.dwFileAttributes, data.nFileSizeLow});
    } while (FindNextFileW(find, &data));
    error = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return found;
}

std::vector<std::u16string> Names(const std::vector<Found>& found)
{
    std::vector<std::u16string> names;
    for (const auto& f : found)
        names.push_back(f.name);
    return names;
}

class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_.MakeFile("Program Files/App/plugins/Beta.DLL", "12345");
        device_.MakeFile("Program Files/App/plugins/alpha.dll", "abc");
        device_.MakeFile("Program Files/App/plugins/readme.txt");
        device_.MakeFolder("Program Files/App/plugins/Data.dll");
        device_.MakeFolder("Program Files/App/plugins/Empty");
        device_.MakeFile("Windows/gdiplus.dll");
    }

    TempDevice device_;
};

TEST_F(FindFileTest, EnumeratesMatchesInNameOrder)
{
    struct Row {
        const char16_t* pattern;
        std::vector<std::u16string> names;
        DWORD error;  // after the last call
    };
    const Row rows[] = {
        {u"\\program files\\app\\plugins\\*.dll", {u"alpha.dll", u"Beta.DLL", u"Data.dll"}, ERROR_NO_MORE_FILES},
        {u"\\PROGRAM FILES\\APP\\PLUGINS\\*", {u"alpha.dll", u"Beta.DLL", u"Data.dll", u"Empty", u"readme.txt"},
         ERROR_NO_MORE_FILES},
        {u"\\program files\\app\\plugins\\*.*", {u"alpha.dll", u"Beta.DLL", u"Data.dll", u"Empty", u"readme.txt"},
         ERROR_NO_MORE_FILES},
        {u"\\program files\\app\\plugins\\?eta.dll", {u"Beta.DLL"}, ERROR_NO_MORE_FILES},
        {u"\\program files\\app\\plugins\\BETA.dll", {u"Beta.DLL"}, ERROR_NO_MORE_FILES},
        {u"\\*", {u"Program Files", u"Windows"}, ERROR_NO_MORE_FILES},
        {u"\\windows", {u"Windows"}, ERROR_NO_MORE_FILES},
        {u"\\program files\\app\\plugins\\empty\\*", {}, ERROR_FILE_NOT_FOUND},
        {u"\\program files\\app\\plugins\\*.exe", {}, ERROR_FILE_NOT_FOUND},
        {u"\\program files\\app\\plugins\\", {}, ERROR_FILE_NOT_FOUND},
        {u"\\program files\\app\\missing\\*.dll", {}, ERROR_PATH_NOT_FOUND},
        {u"\\windows\\gdiplus.dll\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\program files\\app\\..\\..\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\program files\\*\\plugins\\*", {}, ERROR_INVALID_NAME},
    };
    for (const Row& row : rows) {
        DWORD error = 0;
        EXPECT_EQ(Names(Search(row.pattern, error)), row.names) << ce::ToUtf8(row.pattern);
        EXPECT_EQ(error, row.error) << ce::ToUtf8(row.pattern);
    }
}

TEST_F(FindFileTest, ReportsAttributesAndSizes)
{
    chmod((device_.Fs() / "Program Files/App/plugins/readme.txt").c_str(), 0444);
    DWORD error = 0;
    std::map<std::u16string, Found> byName;
    for (const auto& f : Search(u"\\program files\\app\\plugins\\*", error))
        byName[f.name] = f;
    ASSERT_EQ(byName.size(), 5u);
    EXPECT_EQ(byName[u"Data.dll"].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(byName[u"Empty"].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(byName[u"alpha.dll"].attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(byName[u"alpha.dll"].size, 3u);
    EXPECT_EQ(byName[u"Beta.DLL"].size, 5u);
    EXPECT_EQ(byName[u"readme.txt"].attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
}

TEST_F(FindFileTest, WriteTimeIsTheFileTime)
{
    fs::path file = device_.Fs() / "Windows/gdiplus.dll";
    struct timespec times[2] = {{0, 0}, {1000000000, 0}};  // 2001-09-09T01:46:40Z
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\windows\\gdiplus.dll", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks, (1000000000ull + 11644473600ull) * 10000000ull);
    FindClose(find);
}

TEST_F(FindFileTest, LinksOutOfTheDeviceAreNotListed)
{
    fs::path outside = device_.Dir() / "outside.dll";
    std::ofstream(outside) << "x";
    fs::create_symlink(outside, device_.Fs() / "Windows" / "escape.dll");
    fs::create_symlink(device_.Fs() / "Program Files/App/plugins/alpha.dll", device_.Fs() / "Windows" / "inside.dll");
    DWORD error = 0;
    EXPECT_EQ(Names(Search(u"\\windows\\*.dll", error)), (std::vector<std::u16string>{u"gdiplus.dll", u"inside.dll"}));
}

TEST_F(FindFileTest, SearchIsASnapshot)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\windows\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    device_.MakeFile("Windows/later.dll");
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_FALSE(FindNextFileW(find, &data)) << "stays at the end";
    EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFileTest, BadHandlesAndArguments)
{
    WIN32_FIND_DATAW data;
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE find = FindFirstFileW(u"\\windows\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FindClose(find));
    struct Row {
        const char* name;
        HANDLE handle;
    };
    const Row rows[] = {{"closed", find}, {"invalid value", INVALID_HANDLE_VALUE}, {"null", nullptr}, {"event", event}};
    for (const Row& row : rows) {
        SetLastError(0);
        EXPECT_FALSE(FindNextFileW(row.handle, &data)) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
        SetLastError(0);
        EXPECT_FALSE(FindClose(row.handle)) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "FindClose left the event alone";
    CloseHandle(event);

    find = FindFirstFileW(u"\\windows\\*", &data);
    EXPECT_FALSE(CloseHandle(find)) << "a search ends with FindClose";
    EXPECT_TRUE(FindClose(find));

    SetLastError(0);
    EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(FindFirstFileW(u"\\windows\\*", nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FindFileTest, GetFileAttributes)
{
    struct Row {
        const char16_t* path;
        DWORD attributes;
        DWORD error;
    };
    const Row rows[] = {
        {u"\\WINDOWS", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\windows\\GDIPLUS.DLL", FILE_ATTRIBUTE_ARCHIVE, 0},
        {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\windows\\missing.dll", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {u"\\missing\\x.dll", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {u"\\..\\fs", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(row.path), row.attributes) << ce::ToUtf8(row.path);
        if (row.error) {
            EXPECT_EQ(GetLastError(), row.error) << ce::ToUtf8(row.path);
        }
    }
}

}  // namespace

namespace {

struct SpecialFileRow {
    const char* name;
    std::function<bool()> opens;  // the platform call, true when it succeeded
    DWORD error;
};

// The device's file system holds files and folders; a FIFO or a folder found
// where a program expects a file is refused at once, never waited on (a
// FIFO opened for reading would wait for a writer for ever).
TEST(SpecialFilesTest, OnlyRegularFilesAreOpenedAndOthersAreRefusedAtOnce)
{
    TempDevice device;
    device.MakeFolder("pictures/folder.png");
    device.MakeFolder("programs");
    device.MakeFolder("windows");
    for (const char* fifo : {"pictures/pipe.png", "programs/pipe.lnk", "windows/pipe.dll"})
        ASSERT_EQ(mkfifo((device.Fs() / fifo).c_str(), 0600), 0) << fifo;
    WCHAR target[MAX_PATH];
    const SpecialFileRow rows[] = {
        {"a FIFO named like a picture", [] { return SHLoadImageFile(u"\\pictures\\pipe.png") != nullptr; },
         ERROR_ACCESS_DENIED},
        {"a folder named like a picture", [] { return SHLoadImageFile(u"\\pictures\\folder.png") != nullptr; },
         ERROR_ACCESS_DENIED},
        {"a FIFO named like a shortcut",
         [&] { return SHGetShortcutTarget(u"\\programs\\pipe.lnk", target, MAX_PATH) != FALSE; },
         ERROR_ACCESS_DENIED},
        {"a FIFO named like a module", [] { return LoadLibraryW(u"\\windows\\pipe.dll") != nullptr; },
         ERROR_MOD_NOT_FOUND},
    };
    for (const SpecialFileRow& row : rows) {
        SetLastError(0);
        EXPECT_FALSE(row.opens()) << row.name;
        EXPECT_EQ(GetLastError(), row.error) << row.name;
    }
    DWORD error = 0;
    std::vector<std::u16string> listed;
    for (const char16_t* pattern : {u"\\pictures\\*", u"\\programs\\*", u"\\windows\\*"})
        for (const Found& found : Search(pattern, error))
            listed.push_back(found.name);
    EXPECT_EQ(listed, std::vector<std::u16string>{u"folder.png"}) << "a FIFO is not listed";
}

}  // namespace
