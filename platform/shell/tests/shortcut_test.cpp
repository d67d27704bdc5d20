// Shortcut files: the target line as stored, and the files that are not
// shortcuts.
#include "kernel/tests/temp_device.h"

#include <ce/ce.h>

namespace {

struct ShortcutRow {
    const char* name;
    std::string contents;
    BOOL result;
    std::u16string target;  // when the result is TRUE
    DWORD error;            // when it is FALSE
};

TEST(ShortcutTest, TargetLinesAndFilesThatAreNotShortcuts)
{
    TempDevice device;
    const ShortcutRow rows[] = {
        {"plain", "18#\\windows\\notes.exe", TRUE, u"\\windows\\notes.exe", 0},
        {"quoted with parameters and a line end", "26#\"\\windows\\a b.exe\" -x 1\r\n", TRUE,
         u"\"\\windows\\a b.exe\" -x 1", 0},
        {"length not checked against the target", "3#\\windows\\calc.exe", TRUE, u"\\windows\\calc.exe", 0},
        {"no length", "#\\windows\\notes.exe", FALSE, u"", ERROR_BAD_FORMAT},
        {"no hash", "\\windows\\notes.exe", FALSE, u"", ERROR_BAD_FORMAT},
        {"letters before the hash", "ab#\\windows\\notes.exe", FALSE, u"", ERROR_BAD_FORMAT},
        {"nothing after the hash", "5#  ", FALSE, u"", ERROR_BAD_FORMAT},
        {"empty file", "", FALSE, u"", ERROR_BAD_FORMAT},
    };
    for (const ShortcutRow& row : rows) {
        SCOPED_TRACE(row.name);
        device.MakeFile("Windows/Start Menu/Programs/Item.lnk", row.contents);
        WCHAR target[MAX_PATH] = u"unchanged";
        SetLastError(0);
        EXPECT_EQ(SHGetShortcutTarget(u"\\windows\\start menu\\programs\\item.lnk", target, MAX_PATH), row.result);
        if (row.result)
            EXPECT_EQ(std::u16string(target), row.target);
        else
            EXPECT_EQ(GetLastError(), row.error);
    }
}

TEST(ShortcutTest, MissingFilesAndShortBuffers)
{
    TempDevice device;
    device.MakeFile("windows/x.lnk", "18#\\windows\\notes.exe");
    WCHAR target[MAX_PATH];
    EXPECT_FALSE(SHGetShortcutTarget(u"\\windows\\missing.lnk", target, MAX_PATH));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    WCHAR small[18];
    EXPECT_FALSE(SHGetShortcutTarget(u"\\windows\\x.lnk", small, 18)) << "no room for the terminator";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    WCHAR exact[19];
    EXPECT_TRUE(SHGetShortcutTarget(u"\\windows\\x.lnk", exact, 19));
    EXPECT_EQ(std::u16string(exact), u"\\windows\\notes.exe");
    EXPECT_FALSE(SHGetShortcutTarget(nullptr, target, MAX_PATH));
    EXPECT_FALSE(SHGetShortcutTarget(u"\\windows\\x.lnk", target, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
