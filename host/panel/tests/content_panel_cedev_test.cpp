// The panel end to end: the real device server, the real vantoro.exe and the
// cedev tool. A tap on the strip's band opens the first page; once every
// program is idle the screen shows the strip, the caption box and the item
// cells where the layout puts them on a 240 x 320 screen.
#include "RegistryLayout.h"
#include "cli/tests/cedev_screenshot.h"
#include "settings_writer.h"
#include "testplugin_control.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kHostProgram = "\\program files\\kelvastra\\vantoro\\vantoro.exe";
// The band's colour, 0x00BBGGRR.
constexpr COLORREF kBandColour = 0x000000FF;

// Runs cedev; answers its exit status.
int Cedev(const std::vector<std::string>& args)
{
    return cedev::test::Cedev(args).status;
}

constexpr WORD Rgb565(int r, int g, int b)
{
    return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A device directory that the device and its programs leave with the test.
struct Device {
    Device()
    {
        char pattern[] = "/tmp/vantoro-panel-XXXXXX";
        directory = mkdtemp(pattern);
        std::filesystem::remove(directory);  // start makes the device of a directory that does not exist yet
        setenv(CEDEV_DEVICE_ENV, directory.c_str(), 1);
        setenv("CEDEV_SHELL_TIME", "12:00", 1);
    }
    ~Device()
    {
        Cedev({"stop"});
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory;
};

// The page's bands and cells, at the place the layout of the screen's
// present shape puts the panel: its top-left corner and its height.
void ExpectPageDrawn(const cedev::test::Image& screen, const char* when, int panelX, int panelY, int panelHeight)
{
    using cedev::test::Rgb;
    const uint32_t black = 0;
    const uint32_t white = Rgb(Rgb565(255, 255, 255));
    const uint32_t captionFill = Rgb(Rgb565(229, 234, 255));
    struct Point {
        const char* name;
        int x, y;  // panel pixels
        uint32_t expected;  // 0xRRGGBB
    };
    const Point points[] = {
        {"caption box outline", 5, 12, black},
        {"caption box fill", 8, 8, captionFill},
        {"bottom caption box fill", 8, panelHeight - 17, captionFill},
        {"selected cell: white tile", 10, 38, white},
    };
    for (const Point& point : points)
        EXPECT_EQ(screen.At(panelX + point.x, panelY + point.y), point.expected)
            << when << ": " << point.name;
}

TEST(ContentPanelEndToEnd, ATapOnTheBandOpensThePage)
{
    Device device;
    ASSERT_EQ(Cedev({"start", "--headless", "--screen", "240x320"}), 0);
    ASSERT_TRUE(vantoro::test::StoreItem({u"0", kTestPluginModuleName, kTestPluginFirstId, kBandColour}));
    ASSERT_EQ(Cedev({"run", kHostProgram}), 0);
    ASSERT_EQ(Cedev({"wait-idle"}), 0);
    // The strip: 16 pixels wide at the left edge, 117 high from y 88, the
    // panel beside it across the rest of the screen.
    ASSERT_EQ(Cedev({"tap", "8", "140"}), 0);
    ASSERT_EQ(Cedev({"wait-idle"}), 0);
    int width = 0;
    int height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    ASSERT_EQ(width, 240);
    auto at = [&](int x, int y) { return screen[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; };
    constexpr int kPanelX = 16;
    constexpr int kPanelY = 88;
    const WORD black = 0;
    const WORD white = Rgb565(255, 255, 255);
    struct Point {
        const char* name;
        int x, y;  // screen pixels
        WORD expected;
    };
    const Point points[] = {
        {"strip outline, left edge", 1, 140, black},
        {"caption box outline", kPanelX + 5, kPanelY + 12, black},
        {"caption box fill", kPanelX + 8, kPanelY + 8, Rgb565(229, 234, 255)},
        {"bottom caption box fill", kPanelX + 8, kPanelY + 100, Rgb565(229, 234, 255)},
        {"selected cell: black frame", kPanelX + 7, kPanelY + 58, black},
        {"selected cell: white tile", kPanelX + 10, kPanelY + 38, white},
        {"next cell: white frame", kPanelX + 67, kPanelY + 58, white},
        {"next cell: black tile", kPanelX + 70, kPanelY + 38, black},
    };
    for (const Point& point : points)
        EXPECT_EQ(at(point.x, point.y), point.expected) << point.name;
    EXPECT_NE(at(8, 140), black) << "the band is coloured inside its outline";
}

// A turn loses every surface and changes the panel's size: the page opened
// afterwards is drawn whole at the new size, in either direction, and shows
// nothing of the screen as it was before the turn.
TEST(ContentPanelEndToEnd, APageOpenedAfterATurnIsDrawnAtTheNewSize)
{
    Device device;
    ASSERT_EQ(Cedev({"start", "--headless", "--screen", "240x320"}), 0);
    ASSERT_TRUE(vantoro::test::StoreItem({u"0", kTestPluginModuleName, kTestPluginFirstId, kBandColour}));
    ASSERT_EQ(Cedev({"run", kHostProgram}), 0);
    ASSERT_EQ(Cedev({"wait-idle"}), 0);
    struct Turn {
        const char* name;
        const char* degrees;
        int width, height;            // the screen after the turn
        int panelX, panelY, panelHeight;  // where its layout puts the panel
    };
    // The strip keeps its place from the start; the panel follows the layout
    // of the screen as it stands when the page opens: at 320 x 240 the strip
    // is 21 wide, cells 40 high and the panel 104 high, centred in the 214
    // rows below the taskbar.
    const Turn turns[] = {
        {"turned to landscape", "90", 320, 240, 21, 55, 104},
        {"turned back to portrait", "0", 240, 320, 16, 88, 117},
    };
    for (const Turn& turn : turns) {
        ASSERT_EQ(Cedev({"rotate", turn.degrees}), 0) << turn.name;
        ASSERT_EQ(Cedev({"wait-idle"}), 0) << turn.name;
        ASSERT_EQ(Cedev({"tap", "8", "140"}), 0) << turn.name;
        ASSERT_EQ(Cedev({"wait-idle"}), 0) << turn.name;
        const cedev::test::Image screen = cedev::test::Screenshot(device.directory / "shot.png");
        ASSERT_EQ(screen.width, turn.width) << turn.name;
        ASSERT_EQ(screen.height, turn.height) << turn.name;
        ExpectPageDrawn(screen, turn.name, turn.panelX, turn.panelY, turn.panelHeight);
        ASSERT_EQ(Cedev({"key", "escape"}), 0) << turn.name;
        ASSERT_EQ(Cedev({"wait-idle"}), 0) << turn.name;
    }
}

}  // namespace
