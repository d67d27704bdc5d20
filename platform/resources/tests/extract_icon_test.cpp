// Icons read from a program's file: the table as the file holds it, and
// ExtractIconExW on a device, with the files it must refuse.
#include "kernel/device_dir.h"
#include "kernel/modules.h"
#include "resources/module_file_resources.h"
#include "resources/tests/test_resources.h"
#include "user/tests/device_fixture.h"

#include <ce/ce.h>

#include <dlfcn.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// This test program: its resources are those of test_resources.rc.
const std::string& ProgramBytes()
{
    static const std::string bytes = ReadAll("/proc/self/exe");
    return bytes;
}

// An icon's size as GetIconInfo reports it through its colour bitmap.
SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return SIZE{-1, -1};
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

TEST(ModuleFileResourcesTest, TheFileHoldsTheResourcesTheProgramSees)
{
    auto live = ce::ModuleResources(nullptr);
    ASSERT_NE(live, nullptr);
    auto file = ce::ReadModuleFileResources("/proc/self/exe");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Resources().size(), live->Resources().size());
    for (size_t i = 0; i < file->Resources().size(); ++i) {
        const ce::Resource &a = file->Resources()[i], &b = live->Resources()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.type.ordinal, b.type.ordinal);
        EXPECT_EQ(a.type.text, b.type.text);
        EXPECT_EQ(a.name.ordinal, b.name.ordinal);
        EXPECT_EQ(a.name.text, b.name.text);
        EXPECT_EQ(a.language, b.language);
        EXPECT_TRUE(std::equal(a.data.begin(), a.data.end(), b.data.begin(), b.data.end()));
        EXPECT_NE(a.data.data(), b.data.data()) << "read from the file, not from memory";
    }
}

// The device's files for one test, below its \\windows folder.
class ExtractIconTest : public ::testing::Test {
protected:
    void SetUp() override { MakeFile("test.exe", ProgramBytes()); }
    void TearDown() override
    {
        for (const char* name : {"test.exe", "bad.exe"})
            std::filesystem::remove(Windows() / name);
    }

    static std::filesystem::path Windows() { return ce::DeviceFsRoot() / "Windows"; }
    static void MakeFile(const std::string& name, const std::string& contents)
    {
        std::filesystem::create_directories(Windows());
        std::ofstream(Windows() / name, std::ios::binary | std::ios::trunc) << contents;
    }
};

TEST_F(ExtractIconTest, FirstIconAndIconByIdAtTheSystemSizes)
{
    struct Row {
        const char* name;
        int index;
        bool large, small;
    };
    const int screen = std::min(ce::test::InProcessDevice::kWidth, ce::test::InProcessDevice::kHeight);
    const int big = 32 * screen / 240, little = 16 * screen / 240;
    for (Row row : {Row{"first icon, large", 0, true, false}, Row{"first icon, small", 0, false, true},
                    Row{"id 102, both", -IDI_TEST, true, true}, Row{"id 103 of DIB images, both", -IDI_TEST_DIB, true, true}}) {
        SCOPED_TRACE(row.name);
        HICON large = nullptr, small = nullptr;
        HICON answer = ExtractIconExW(u"\\WINDOWS\\test.exe", row.index, row.large ? &large : nullptr,
                                      row.small ? &small : nullptr, 1);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer, row.large ? large : small) << "the large icon answers when both are asked for";
        EXPECT_EQ(IconSize(large).cx, row.large ? big : -1);
        EXPECT_EQ(IconSize(small).cy, row.small ? little : -1);
        for (HICON icon : {large, small}) {
            if (icon) {
                EXPECT_TRUE(DestroyIcon(icon));
            }
        }
    }
}

TEST_F(ExtractIconTest, IconInfoGivesTheIconBack)
{
    HICON large = nullptr;
    ASSERT_NE(ExtractIconExW(u"\\windows\\test.exe", 0, &large, nullptr, 1), nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(large, &info));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the test icon's clear corner";
    const LONG middle = IconSize(large).cx / 2;
    EXPECT_EQ(GetPixel(dc, middle, middle), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    HICON again = CreateIconIndirect(&info);
    EXPECT_EQ(IconSize(again).cx, IconSize(large).cx);
    for (HGDIOBJ bitmap : {static_cast<HGDIOBJ>(info.hbmMask), static_cast<HGDIOBJ>(info.hbmColor)})
        DeleteObject(bitmap);
    DestroyIcon(again);
    DestroyIcon(large);
    EXPECT_FALSE(GetIconInfo(large, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A copy of the program with bytes replaced at an offset.
std::string Patched(size_t offset, const std::string& bytes)
{
    std::string copy = ProgramBytes();
    copy.replace(offset, bytes.size(), bytes);
    return copy;
}

// Where the program's file keeps the header of its dynamic symbol table.
size_t DynamicSymbolsHeader()
{
    const std::string& program = ProgramBytes();
    Elf64_Ehdr header{};
    std::memcpy(&header, program.data(), sizeof header);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        const size_t at = header.e_shoff + i * sizeof section;
        std::memcpy(&section, program.data() + at, sizeof section);
        if (section.sh_type == SHT_DYNSYM)
            return at;
    }
    ADD_FAILURE() << "the test program has no dynamic symbols";
    return 0;
}

TEST_F(ExtractIconTest, FilesAndRequestsWithoutAnIcon)
{
    const size_t symbols = DynamicSymbolsHeader();
    const std::string& program = ProgramBytes();
    const std::string huge(8, '\x7f');
    struct FileRow {
        const char* name;
        std::string contents;
    };
    // Each of these is installed as \windows\bad.exe in turn.
    const FileRow damaged[] = {
        {"a text file", "just text, not a program"},
        {"cut in the header", program.substr(0, 40)},
        {"cut after the header", program.substr(0, 4096)},
        {"cut in half", program.substr(0, program.size() / 2)},
        {"cut by one byte", program.substr(0, program.size() - 1)},
        {"another machine", Patched(offsetof(Elf64_Ehdr, e_machine), std::string("\xb7\x00", 2))},
        {"32-bit class", Patched(EI_CLASS, std::string(1, ELFCLASS32))},
        {"section table beyond the file", Patched(offsetof(Elf64_Ehdr, e_shoff), huge)},
        {"program headers beyond the file", Patched(offsetof(Elf64_Ehdr, e_phoff), huge)},
        {"too many sections", Patched(offsetof(Elf64_Ehdr, e_shnum), std::string("\xff\xff", 2))},
        {"symbols beyond the file", Patched(symbols + offsetof(Elf64_Shdr, sh_offset), huge)},
        {"symbols of no size that fits", Patched(symbols + offsetof(Elf64_Shdr, sh_size), huge)},
        {"symbol names in no section", Patched(symbols + offsetof(Elf64_Shdr, sh_link), std::string(4, '\xff'))},
        {"a module without a table", ReadAll(CE_LIBCE_PATH)},
    };
    for (const FileRow& row : damaged) {
        SCOPED_TRACE(row.name);
        MakeFile("bad.exe", row.contents);
        HICON large = reinterpret_cast<HICON>(1);
        SetLastError(0);
        EXPECT_EQ(ExtractIconExW(u"\\windows\\bad.exe", 0, &large, nullptr, 1), nullptr);
        EXPECT_EQ(large, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    }
    struct RequestRow {
        const char* name;
        LPCWSTR file;
        int index;
        UINT icons;
        bool pointer;  // whether the large icon is asked for
        DWORD error;
    };
    const RequestRow requests[] = {
        {"missing file", u"\\windows\\missing.exe", 0, 1, true, ERROR_FILE_NOT_FOUND},
        {"outside the device", u"\\..\\test.exe", 0, 1, true, ERROR_PATH_NOT_FOUND},
        {"no icon of that id", u"\\windows\\test.exe", -7, 1, true, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"two icons", u"\\windows\\test.exe", 0, 2, true, ERROR_INVALID_PARAMETER},
        {"positive index", u"\\windows\\test.exe", 1, 1, true, ERROR_INVALID_PARAMETER},
        {"id beyond 16 bits", u"\\windows\\test.exe", -0x10000, 1, true, ERROR_INVALID_PARAMETER},
        {"no file name", nullptr, 0, 1, true, ERROR_INVALID_PARAMETER},
        {"neither icon asked for", u"\\windows\\test.exe", 0, 1, false, ERROR_INVALID_PARAMETER},
    };
    for (const RequestRow& row : requests) {
        SCOPED_TRACE(row.name);
        HICON icon = nullptr;
        SetLastError(0);
        EXPECT_EQ(ExtractIconExW(row.file, row.index, row.pointer ? &icon : nullptr, nullptr, row.icons), nullptr);
        EXPECT_EQ(icon, nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
}

}  // namespace
