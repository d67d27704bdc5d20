// The tab strip on a 240 x 320 device in the test process (a strip 16 wide
// and 117 high), with plugins made by the test and the manual clock: its
// pixels as the screen shows them, taps, keys and the page switch.
#include "GdiplusBinding.h"
#include "HostMessages.h"
#include "RegistryLayout.h"
#include "Shapes.h"
#include "TabsWindow.h"
#include "gdiplus_install.h"
#include "host_test_support.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantoro::test {
namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

struct Rgb {
    int r, g, b;  // 0..255, from the screen's 565 pixel
    int Sum() const { return r + g + b; }
    bool operator==(const Rgb&) const = default;
};

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        ClearSettings();
        InstallGdiplus();
    }
    void TearDown() override
    {
        host.reset();
        PumpPending();
    }

    void Start(const std::vector<COLORREF>& colours, DWORD alignment = 0, DWORD autoClose = 0)
    {
        WriteSetting(kTabAlignmentValue, alignment);
        WriteSetting(kAutoCloseValue, autoClose);
        host = NewHost();
        for (COLORREF colour : colours)
            fakes.Add(*host)->Color = colour;
        host->StartHost();
        Settle();
    }
    static void Settle()
    {
        PumpPending();
        CeWaitIdle();
    }
    RECT Strip() const
    {
        RECT rect{};
        GetWindowRect(host->tabsWindow, &rect);
        return rect;
    }
    // The screen's pixel at (x, y) of the strip.
    Rgb At(int x, int y) const
    {
        int width = 0;
        int height = 0;
        const WORD* screen = CeScreenPixels(&width, &height);
        const RECT strip = Strip();
        const WORD p = screen[(strip.top + y) * width + strip.left + x];
        return {((p >> 11) & 31) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
    }
    // One letter per row of column x, inside the outline: the colour that
    // dominates the pixel.
    std::string Bands(int x) const
    {
        std::string rows;
        for (int y = 2; y < host->tabStrip.stripHeight - 2; ++y) {
            const Rgb p = At(x, y);
            rows.push_back(p.r > p.g && p.r > p.b ? 'R' : p.g > p.r && p.g > p.b ? 'G' : p.b > p.r ? 'B' : '?');
        }
        return rows;
    }
    void Tap(int y)
    {
        const RECT strip = Strip();
        CeInjectPen(strip.left + 8, strip.top + y, TRUE);
        CeInjectPen(strip.left + 8, strip.top + y, FALSE);
        Settle();
    }
    // Rows 2 to 114 of the strip, as Bands gives them.
    static std::string Rows(std::vector<std::pair<char, int>> runs)
    {
        std::string rows;
        for (auto [letter, last] : runs)
            rows.append(static_cast<size_t>(last + 1 - 2) - rows.size(), letter);
        return rows;
    }

    FakePlugins fakes;
    HostPtr host;
};

TEST_F(TabStripTest, BandsTileTheStripInPluginOrder)
{
    struct Row {
        const char* name;
        std::vector<COLORREF> colours;
        std::string expected;
    };
    const Row rows[] = {
        {"two plugins: 0-57 and 58-116", {kRed, kBlue}, Rows({{'R', 57}, {'B', 114}})},
        {"three plugins: 39 rows each", {kRed, kGreen, kBlue}, Rows({{'R', 38}, {'G', 77}, {'B', 114}})},
    };
    for (const Row& row : rows) {
        Start(row.colours);
        ASSERT_EQ(host->tabStrip.stripHeight, 117) << row.name;
        ASSERT_EQ(host->tabStrip.stripWidth, 16) << row.name;
        EXPECT_EQ(Bands(8), row.expected) << row.name;
        host.reset();
    }
}

// Every band darkens to the left and lightens to the right, on either edge
// of the screen; the dashed outline shows two pixels inside every edge.
TEST_F(TabStripTest, ShadeAndOutlineOnBothEdges)
{
    for (DWORD alignment : {0u, 1u}) {
        Start({kRed, kBlue}, alignment);
        const RECT strip = Strip();
        EXPECT_EQ(strip.left, alignment == 1 ? 240 - 16 : 0) << "alignment " << alignment;
        EXPECT_EQ(Bands(8), Rows({{'R', 57}, {'B', 114}})) << "alignment " << alignment;
        for (int y : {20, 90})
            EXPECT_LT(At(3, y).Sum() + 60, At(12, y).Sum()) << "alignment " << alignment << " row " << y;
        const Rgb black{0, 0, 0};
        for (int i : {0, 1}) {
            EXPECT_EQ(At(8, i), black) << "top, row " << i;
            EXPECT_EQ(At(8, 116 - i), black) << "bottom";
            EXPECT_EQ(At(i, 60), black) << "left, column " << i;
            EXPECT_EQ(At(15 - i, 60), black) << "right";
        }
        EXPECT_NE(At(8, 2), black) << "the outline is two pixels wide inside";
        host.reset();
    }
}

// The selected band is lightened and gets an opaque white highlight at its
// left, fading out to the right.
TEST_F(TabStripTest, TheSelectedBandIsLighter)
{
    Start({kRed, kBlue});
    const Rgb plainLeft = At(3, 90);
    const Rgb plainMiddle = At(8, 90);
    const Rgb otherBand = At(8, 20);
    host->tabStrip.selectedTab = 1;
    InvalidateRect(host->tabsWindow, nullptr, FALSE);
    UpdateWindow(host->tabsWindow);
    Settle();
    EXPECT_GT(At(3, 90).Sum(), plainLeft.Sum() + 200) << "highlight at the left";
    EXPECT_GT(At(8, 90).Sum(), plainMiddle.Sum()) << "lighter in the middle";
    EXPECT_EQ(At(8, 20), otherBand) << "the other band stays";
    EXPECT_EQ(Bands(8).substr(0, 56), std::string(56, 'R'));
}

// Without the module the bands are flat in their plugins' colours, with the
// outline; nothing else changes.
TEST_F(TabStripTest, WithoutGdiplusTheBandsAreFlat)
{
    const HMODULE loaded = gdiplusModule;
    gdiplusModule = nullptr;
    RemoveGdiplus();
    Start({kRed, kBlue});
    EXPECT_EQ(gdiplusModule, nullptr);
    const WORD red = PackRgb565(kRed);
    const Rgb flatRed{((red >> 11) & 31) << 3, ((red >> 5) & 63) << 2, (red & 31) << 3};
    for (int x : {2, 8, 13})
        EXPECT_EQ(At(x, 20), flatRed) << "column " << x;
    EXPECT_EQ(At(8, 0), (Rgb{0, 0, 0})) << "outline";
    EXPECT_EQ(Bands(8), Rows({{'R', 57}, {'B', 114}}));
    host.reset();
    InstallGdiplus();
    gdiplusModule = loaded;
}

// A tap while the panel is hidden selects at once; the page opens after one
// 10 ms tick. Row 58 is painted as the second band and opens it.
TEST_F(TabStripTest, ATapOpensThePageAfterOneTick)
{
    Start({kRed, kBlue});
    Tap(58);
    EXPECT_EQ(host->tabStrip.selectedTab, 1);
    EXPECT_EQ(host->currentPage, -1) << "nothing before the tick";
    CeRunUntilIdle(10);
    EXPECT_EQ(host->currentPage, 1);
    EXPECT_EQ(host->worker.CurrentPlugin(), host->plugins[1]);
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    // The selected band again: the panel closes and the selection clears.
    Tap(100);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
}

TEST_F(TabStripTest, KeysStepTheSelectionWithinTheBands)
{
    Start({kRed, kGreen, kBlue});
    struct Row {
        INT from;
        UINT key;
        INT expected;
    };
    const Row rows[] = {
        {-1, VK_DOWN, 0}, {-1, VK_UP, -1}, {0, VK_UP, 0}, {2, VK_DOWN, 2},
        {1, VK_UP, 0},    {1, VK_DOWN, 2}, {1, VK_LEFT, 1},
    };
    for (const Row& row : rows) {
        host->tabStrip.selectedTab = row.from;
        SendMessageW(host->tabsWindow, WM_KEYDOWN, row.key, 0);
        EXPECT_EQ(host->tabStrip.selectedTab, row.expected) << "from " << row.from << " key " << row.key;
    }
    struct Step {
        INT from;
        LPARAM step;
        LRESULT expected;
    };
    const Step steps[] = {{-1, 1, 1}, {-1, -1, 0}, {0, -1, 0}, {2, 1, 0}, {1, 1, 1}, {1, -1, 1}};
    for (const Step& step : steps) {
        host->tabStrip.selectedTab = step.from;
        EXPECT_EQ(SendMessageW(host->tabsWindow, UM_TABS_CANSTEP, 0, step.step), step.expected)
            << "from " << step.from << " step " << step.step;
    }
}

TEST_F(TabStripTest, OpenWithAutoCloseShowsTheStripAndTheFirstPage)
{
    Start({kRed, kBlue}, 0, 1);
    EXPECT_FALSE(IsWindowVisible(host->tabsWindow));
    EXPECT_EQ(SendMessageW(host->tabsWindow, UM_TABS_OPEN, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(host->tabsWindow));
    EXPECT_EQ(host->tabStrip.selectedTab, 0);
    CeRunUntilIdle(10);
    EXPECT_EQ(host->currentPage, 0);
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
}

// With no plugins the strip keeps its creation size and paints one flat band
// inside the outline; a tap on it does nothing.
TEST_F(TabStripTest, AStripWithoutPluginsPaintsAndIgnoresTaps)
{
    host = NewHost();
    host->StartHost();
    ShowWindow(host->tabsWindow, SW_SHOW);
    UpdateWindow(host->tabsWindow);
    Settle();
    const RECT strip = Strip();
    EXPECT_EQ(strip.right - strip.left, 20);
    EXPECT_EQ(strip.bottom - strip.top, 60);
    // The strip keeps its creation place, whose top rows lie above the
    // screen: the outline is read on its bottom edge.
    ASSERT_GE(strip.top + 59, 0);
    EXPECT_EQ(At(10, 59), (Rgb{0, 0, 0})) << "outline";
    EXPECT_GT(At(10, 30).Sum(), 3 * 100) << "a grey band";
    Tap(30);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
    CeRunUntilIdle(10);
    EXPECT_EQ(host->currentPage, -1);
}

}  // namespace
}  // namespace vantoro::test
