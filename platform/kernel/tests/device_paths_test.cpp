#include "kernel/device_paths.h"
#include "kernel/tests/temp_device.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DevicePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gdiplus_ = device_.MakeFile("Windows/GdiPlus.dll");
        plugin_ = device_.MakeFile("Program Files/Kelvastra/Vantoro/plugins/Sample.DLL");
    }

    TempDevice device_;
    fs::path gdiplus_;
    fs::path plugin_;
};

TEST_F(DevicePathTest, ResolvesWithoutCase)
{
    struct Row {
        const char16_t* devicePath;
        fs::path expected;
    };
    const Row rows[] = {
        {u"\\windows\\gdiplus.dll", gdiplus_},
        {u"\\WINDOWS\\GDIPLUS.DLL", gdiplus_},
        {u"\\Windows\\GdiPlus.dll", gdiplus_},
        {u"/windows/gdiplus.dll", gdiplus_},
        {u"\\\\windows\\\\.\\gdiplus.dll", gdiplus_},
        {u"windows\\gdiplus.dll", gdiplus_},
        {u"\\program files\\kelvastra\\vantoro\\plugins\\sample.dll", plugin_},
        {u"\\windows", device_.Fs() / "Windows"},
        {u"\\windows\\", device_.Fs() / "Windows"},
        {u"\\", device_.Fs()},
    };
    for (const Row& row : rows) {
        auto path = ce::ResolveDevicePath(row.devicePath, true);
        ASSERT_TRUE(path) << ce::ToUtf8(row.devicePath);
        EXPECT_EQ(*path, fs::canonical(row.expected)) << ce::ToUtf8(row.devicePath);
    }
}

TEST_F(DevicePathTest, ExactSpellingWinsOverAnotherCase)
{
    device_.MakeFile("Windows/gdiplus.dll");
    auto exact = ce::ResolveDevicePath(u"\\windows\\gdiplus.dll", true);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->filename(), "gdiplus.dll");
    auto other = ce::ResolveDevicePath(u"\\windows\\GDIPLUS.dll", true);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->filename(), "GdiPlus.dll") << "the first name in byte order";
}

TEST_F(DevicePathTest, MissingFilesAnswerTheirError)
{
    struct Row {
        const char16_t* devicePath;
        bool mustExist;
        DWORD error;  // 0: resolves
    };
    const Row rows[] = {
        {u"\\windows\\missing.dll", true, ERROR_FILE_NOT_FOUND},
        {u"\\windows\\missing.dll", false, 0},
        {u"\\nofolder\\x.dll", true, ERROR_PATH_NOT_FOUND},
        {u"\\nofolder\\x.dll", false, ERROR_PATH_NOT_FOUND},
        {u"\\windows\\gdiplus.dll\\x", false, ERROR_PATH_NOT_FOUND},
        {u"\\windows\\*.dll", true, ERROR_INVALID_NAME},
        {u"\\windows\\a?b", false, ERROR_INVALID_NAME},
        {u"c:\\windows\\gdiplus.dll", true, ERROR_INVALID_NAME},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        auto path = ce::ResolveDevicePath(row.devicePath, row.mustExist);
        EXPECT_EQ(path.has_value(), row.error == 0) << ce::ToUtf8(row.devicePath);
        if (row.error != 0) {
            EXPECT_EQ(GetLastError(), row.error) << ce::ToUtf8(row.devicePath);
        }
    }
}

TEST_F(DevicePathTest, NewFileKeepsItsNameInTheResolvedFolder)
{
    auto path = ce::ResolveDevicePath(u"\\WINDOWS\\New File.txt", false);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, fs::canonical(device_.Fs() / "Windows") / "New File.txt");
}

TEST_F(DevicePathTest, PathsThatLeaveTheRootAreRefused)
{
    fs::path outside = device_.Dir() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    fs::create_symlink(outside, device_.Fs() / "escape");
    fs::create_symlink(outside / "secret.txt", device_.Fs() / "Windows" / "secret.txt");
    fs::create_symlink(outside / "new.txt", device_.Fs() / "Windows" / "dangling.txt");
    fs::create_symlink("../..", device_.Fs() / "Windows" / "up");
    fs::create_symlink("/etc", device_.Fs() / "etc");
    const char16_t* rows[] = {
        u"\\..\\outside\\secret.txt",
        u"\\windows\\..\\..\\outside\\secret.txt",
        u"\\windows\\..\\gdiplus.dll",
        u"\\..",
        u"\\escape\\secret.txt",
        u"\\escape",
        u"\\windows\\secret.txt",
        u"\\windows\\dangling.txt",
        u"\\windows\\up\\outside\\secret.txt",
        u"\\etc\\passwd",
    };
    for (const char16_t* row : rows) {
        for (bool mustExist : {true, false}) {
            SetLastError(0);
            EXPECT_FALSE(ce::ResolveDevicePath(row, mustExist)) << ce::ToUtf8(row);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << ce::ToUtf8(row);
        }
    }
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
}

TEST_F(DevicePathTest, LinuxPathsStayInsideTheDevice)
{
    fs::path absolute = device_.Fs() / "Windows" / "GdiPlus.dll";
    const std::u16string rows[] = {
        u"/etc/passwd",
        ce::FromUtf8(absolute.string()),
        ce::FromUtf8(fs::temp_directory_path().string()),
    };
    for (const auto& row : rows) {
        auto path = ce::ResolveDevicePath(row, true);
        if (path) {
            EXPECT_TRUE(ce::DevicePathOf(*path)) << "resolved outside the device: " << path->string();
        }
    }
    EXPECT_FALSE(ce::ResolveDevicePath(u"/etc/passwd", true)) << "no etc folder on the device";
}

// A path spelt exactly as on the disk takes a shorter way than one in
// another case; through a link, both end at the link's target.
TEST_F(DevicePathTest, LinksInsideTheRootAreFollowed)
{
    fs::create_symlink(device_.Fs() / "Windows", device_.Fs() / "alias");
    fs::create_symlink(gdiplus_, device_.Fs() / "Windows" / "link.dll");
    const char16_t* rows[] = {
        u"\\ALIAS\\gdiplus.dll",
        u"\\alias\\GdiPlus.dll",
        u"\\Windows\\link.dll",
        u"\\alias\\link.dll",
    };
    for (const char16_t* row : rows) {
        auto path = ce::ResolveDevicePath(row, true);
        ASSERT_TRUE(path) << ce::ToUtf8(row);
        EXPECT_EQ(*path, fs::canonical(gdiplus_)) << ce::ToUtf8(row);
    }
}

TEST_F(DevicePathTest, DevicePathOfGivesNamesAsOnDisk)
{
    EXPECT_EQ(ce::DevicePathOf(gdiplus_), u"\\Windows\\GdiPlus.dll");
    EXPECT_EQ(ce::DevicePathOf(device_.Fs()), u"\\");
    EXPECT_FALSE(ce::DevicePathOf(device_.Dir()));
    EXPECT_FALSE(ce::DevicePathOf("/etc/passwd"));
}

TEST(DevicePathNoDeviceTest, NothingResolvesWithoutADevice)
{
    unsetenv(CEDEV_DEVICE_ENV);
    SetLastError(0);
    EXPECT_FALSE(ce::ResolveDevicePath(u"\\windows", false));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(DevicePathSplitTest, FolderAndName)
{
    struct Row {
        std::u16string_view path;
        std::u16string_view folder;
        std::u16string_view name;
    };
    const Row rows[] = {
        {u"\\a\\b\\c.dll", u"\\a\\b\\", u"c.dll"},
        {u"\\c.dll", u"\\", u"c.dll"},
        {u"c.dll", u"", u"c.dll"},
        {u"\\a\\", u"\\a\\", u""},
        {u"/a/b", u"/a/", u"b"},
        {u"", u"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ce::DeviceFolderOf(row.path), row.folder) << ce::ToUtf8(row.path);
        EXPECT_EQ(ce::DeviceNameOf(row.path), row.name) << ce::ToUtf8(row.path);
    }
}

}  // namespace
