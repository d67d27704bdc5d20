// The panel end to end: the real device server, the real vantoro.exe and the
// cedev tool. A tap on the strip's band opens the first page; once every
// program is idle the screen shows the strip, the caption box and the item
// cells where the layout puts them on a 240 x 320 screen.
#include "RegistryLayout.h"
#include "cli/tests/cedev_runner.h"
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

}  // namespace
