// cedev end to end: the real tool, the real server and real device programs
// on a headless device in a temporary directory.
#include "cedev_fixture.h"
#include "server/busy_cursor.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cedev::test::CedevTest;
using cedev::test::Cedev;
using cedev::test::Image;
using cedev::test::kProbe;
using cedev::test::ProcessRuns;
using cedev::test::Rgb;
using cedev::test::ReadAll;
using cedev::test::Result;

TEST_F(CedevTest, ProgramsRunTheirWindowsTakeThePenAndStopEndsThem)
{
    Start();
    const int red = Run("window probeRed 10 40 100 100 0xF800");
    const int blue = Run("window probeBlue 120 40 100 100 0x001F");
    ASSERT_EQ(Cedev({"wait-idle"}).status, 0);
    const Result ps = Cedev({"ps"});
    for (int pid : {red, blue})
        EXPECT_NE(ps.out.find(std::to_string(pid) + " "), std::string::npos) << ps.out;
    EXPECT_NE(ps.out.find("cedev_probe.exe"), std::string::npos) << ps.out;

    ASSERT_EQ(Cedev({"tap", "50", "80"}).status, 0);
    ASSERT_EQ(Cedev({"wait-idle"}).status, 0);
    Image shot = Screenshot();
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);
    EXPECT_EQ(shot.At(50, 80), Rgb(static_cast<uint16_t>(~0xF800))) << "the tapped window repainted itself";
    EXPECT_EQ(shot.At(150, 80), Rgb(0x001F)) << "the other window did not take the tap";
    int width = 0;
    const WORD* screen = CeScreenPixels(&width, nullptr);
    EXPECT_EQ(shot.At(5, 300), Rgb(screen[300 * width + 5])) << "the screenshot shows the composed screen";

    ASSERT_EQ(Cedev({"kill", std::to_string(red)}).status, 0);
    EXPECT_EQ(FindWindowW(u"probeRed", nullptr), nullptr) << "a killed program's windows go at once";
    EXPECT_NE(FindWindowW(u"probeBlue", nullptr), nullptr);

    ASSERT_EQ(Cedev({"stop"}).status, 0);
    EXPECT_FALSE(ProcessRuns(blue)) << "stopping the device ends every program on it";
    EXPECT_EQ(Cedev({"ps"}).status, 1);
}

// The wait cursor that a program sets before it has a message loop shows at
// once in the middle of the screen, over the program's own window, and goes
// when the program sets none; a program that ends takes its cursor with it.
TEST_F(CedevTest, TheWaitCursorAppearsOverEverythingAndGoes)
{
    Start();
    const cedev::Rect area = cedev::BusyCursor::Area(240, 320);
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    int dx = 0, dy = 0;
    cedev::BusyCursor::DotCentre(0, area.right - area.left, dx, dy);
    const uint32_t plate = Rgb(cedev::BusyCursor::kPlateColour);
    const uint32_t leadDot = Rgb(cedev::BusyCursor::DotColour(0));
    const uint32_t green = Rgb(0x07E0);
    const uint32_t tapped = Rgb(static_cast<uint16_t>(~0x07E0));  // a tap inverts the window's colour
    auto expectCursor = [&](const char* when, bool shown, uint32_t window) {
        ASSERT_EQ(Cedev({"wait-idle"}).status, 0) << when;
        const Image shot = Screenshot();
        ASSERT_EQ(shot.width, 240) << when;
        EXPECT_EQ(shot.At(cx, cy) == plate, shown) << when << ": the plate";
        EXPECT_EQ(shot.At(cx + dx, cy + dy) == leadDot, shown) << when << ": the leading dot";
        EXPECT_EQ(shot.At(area.left - 1, cy), window) << when << ": the window around it";
        if (!shown) {
            EXPECT_EQ(shot.At(cx, cy), window) << when << ": the window where it was";
        }
    };
    Run("busy probeBusy 0 40 240 240 0x07E0");
    expectCursor("a program set it before its message loop", true, green);
    ASSERT_EQ(Cedev({"tap", "20", "60"}).status, 0);
    expectCursor("the program set none", false, tapped);
    const int second = Run("busy probeBusy2 0 40 240 240 0x07E0");
    expectCursor("a second program set it", true, green);
    ASSERT_EQ(Cedev({"kill", std::to_string(second)}).status, 0);
    expectCursor("the program that set it ended", false, tapped);
}

TEST_F(CedevTest, RunWaitsForTheExitCodeAndReportsAMissingProgram)
{
    Start();
    Result waited = Cedev({"run", kProbe, "exit", "7", "--wait"});
    EXPECT_EQ(waited.status, 0) << waited.err;
    EXPECT_EQ(waited.out, "7\n");
    Result missing = Cedev({"run", "\\windows\\nothing.exe"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("ERROR_FILE_NOT_FOUND"), std::string::npos) << missing.err;
}

TEST_F(CedevTest, RotationTurnsTheScreenForEveryProcess)
{
    Start();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    ASSERT_EQ(Cedev({"rotate", "90"}).status, 0);
    EXPECT_EQ(Cedev({"rotate"}).out, "90\n");
    CeWaitIdle();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    Image shot = Screenshot();
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
}

TEST_F(CedevTest, ScreenshotsGoToFilesOrStandardOutput)
{
    Start();
    Result piped = Cedev({"screenshot", "-"});
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(cedev::test::ReadPng(piped.out).rgb, Screenshot().rgb);
    Result unwritable = Cedev({"screenshot", "/nonexistent-folder/shot.png"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write /nonexistent-folder/shot.png"), std::string::npos) << unwritable.err;
}

TEST_F(CedevTest, StartTwiceSaysSoAndScriptsStopAtTheFirstFailure)
{
    Start();
    Result again = Cedev({"start", "--headless"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("already runs"), std::string::npos) << again.out;
    Result script = Cedev({"script", "-"}, "# a comment\nrotate 180\nkey enter\nrotate 45\nrotate 0\n");
    EXPECT_EQ(script.status, 2);
    EXPECT_NE(script.err.find("line 4"), std::string::npos) << script.err;
    EXPECT_EQ(Cedev({"rotate"}).out, "180\n") << "the lines before the failure ran, the ones after did not";
}

// A program that floods the device with windows or nests them without end
// is refused at the quotas, and the device goes on serving at once, both
// while the program holds its windows and once it has ended.
TEST_F(CedevTest, AProgramThatFloodsTheDeviceWithWindowsIsRefusedAndTheDeviceServesOn)
{
    Start();
    for (const char* mode : {"flood", "chain"}) {
        Result flood = Cedev({"run", kProbe, mode, "--wait"});
        EXPECT_EQ(flood.status, 0) << mode << ": " << flood.err;
        EXPECT_EQ(flood.out, "0\n") << mode << ": the probe says where it was refused";
        Result ps = Cedev({"ps"});
        EXPECT_EQ(ps.status, 0) << mode << ": " << ps.err;
        EXPECT_NE(ps.out.find("cedev"), std::string::npos) << mode << ": " << ps.out;
    }
    const int other = Run("window probeAfter 10 40 50 50 0x07E0");
    ASSERT_EQ(Cedev({"wait-idle"}).status, 0);
    EXPECT_EQ(Screenshot().At(20, 50), Rgb(0x07E0)) << "another program still gets its window";
    EXPECT_NE(Cedev({"ps"}).out.find(std::to_string(other) + " "), std::string::npos);
}

// A device folder replaced by a link to a folder outside the device is not
// written through.
TEST_F(CedevTest, InitDoesNotWriteThroughALinkThatLeavesTheDevice)
{
    const std::filesystem::path outside = device.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(device / "fs");
    std::filesystem::create_directory_symlink(outside, device / "fs" / "windows");
    Result init = Cedev({"init"});
    EXPECT_EQ(init.status, 1) << init.out;
    EXPECT_NE(init.err.find("a link leads its folder out of"), std::string::npos) << init.err;
    EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing was written outside the device";
    std::filesystem::remove_all(outside);
}

// Text beyond Latin-1 goes through the tool both ways: the export is the
// 5.00 form in UTF-16, and only the old form, asked for, refuses it.
TEST_F(CedevTest, RegistryFilesKeepTextBeyondLatin1)
{
    Start();
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Wide]\r\n"
                                u"\"s\"=\"\u65e5\u672c\"\r\n\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : text)
        utf16 += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const auto in = device / "in.reg", out = device / "out.reg", old = device / "old.reg";
    std::ofstream(in, std::ios::binary) << utf16;
    Result imported = Cedev({"reg", "import", in.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    WCHAR value[8] = {};
    DWORD size = sizeof(value);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Wide", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"s", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(value), u"\u65e5\u672c");
    RegCloseKey(key);

    Result exported = Cedev({"reg", "export", "HKEY_CURRENT_USER\\Wide", out.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(ReadAll(out), utf16) << "the export is the 5.00 form in UTF-16 with a byte-order mark";

    Result refused = Cedev({"reg", "export", "--regedit4", "HKEY_CURRENT_USER\\Wide", old.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("\"s\" of [HKEY_CURRENT_USER\\Wide]"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(old)) << "a refused export writes no file";

    Result help = Cedev({"reg", "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* says : {"export [--regedit4]", "export writes 5.00 in UTF-16", "--regedit4 the old 8-bit form"})
        EXPECT_NE(help.out.find(says), std::string::npos) << help.out;
}

struct CommandRow {
    std::vector<std::string> args;
    int status;
    const char* says;  // in standard error
};

TEST_F(CedevTest, WrongArgumentsAndAMissingDeviceAreToldApart)
{
    const CommandRow rows[] = {
        {{}, 2, "usage: cedev"},
        {{"bogus"}, 2, "unknown command"},
        {{"tap", "1"}, 2, "usage: cedev tap X Y"},
        {{"tap", "x", "1"}, 2, "usage: cedev tap"},
        {{"key", "nokey"}, 2, "unknown key"},
        {{"rotate", "45"}, 2, "usage: cedev rotate"},
        {{"reg", "export"}, 2, "usage: cedev reg"},
        {{"reg", "export", "A", "B", "C"}, 2, "usage: cedev reg"},
        {{"start", "--screen", "big"}, 2, "usage: cedev start"},
        {{"ps"}, 1, "cedev start --device"},
        {{"tap", "1", "1"}, 1, "cedev start --device"},
        {{"stop"}, 1, "cedev start --device"},
    };
    for (const CommandRow& row : rows) {
        Result r = Cedev(row.args);
        std::string name;
        for (const auto& a : row.args)
            name += a + " ";
        EXPECT_EQ(r.status, row.status) << name << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << name << ": " << r.err;
    }
    EXPECT_EQ(Cedev({"tap", "--help"}).status, 0);
}

}  // namespace
