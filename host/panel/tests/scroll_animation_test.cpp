// The row's movement on a 240 x 320 device (cells 60 pixels wide, three
// whole cells across the panel): the ease-out of the key steps tick by tick,
// the fling count of the pen's last step, and where a snap comes to rest.
#include "open_page_fixture.h"

#include <ce/user.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace vantoro::test {
namespace {

using ScrollAnimationTest = OpenPageTest;

TEST_F(ScrollAnimationTest, KeyStepsEaseOutTickByTick)
{
    struct Row {
        const char* name;
        int count;
        int firstShown;
        int selected;
        std::vector<WPARAM> keys;
        std::vector<INT> offsets;  // one per tick; empty: the timer never ran
        int restingFirst;
        int selectedAfter;
    };
    const Row rows[] = {
        {"Right from the last whole cell", 10, 0, 2, {VK_RIGHT},
         {-15, -27, -36, -46, -52, -56, -58, -59, -60, 0}, 1, 3},
        {"two Rights before the first tick", 10, 0, 2, {VK_RIGHT, VK_RIGHT},
         {-30, -53, -70, -83, -93, -104, -111, -115, -117, -119, -120, 0}, 2, 4},
        {"Left from the first shown cell", 10, 2, 2, {VK_LEFT}, {15, 27, 36, 46, 52, 56, 58, 59, 60, 0}, 1, 1},
        {"Right within the page redraws in place", 10, 0, 0, {VK_RIGHT}, {0}, 0, 1},
        {"Right from before the shown page pulls the selection in", 10, 2, 0, {VK_RIGHT}, {0}, 2, 3},
        {"Left on the first item", 10, 0, 0, {VK_LEFT}, {}, 0, 0},
        {"Right on the last item", 3, 0, 2, {VK_RIGHT}, {}, 0, 2},
    };
    for (const Row& row : rows) {
        OpenPage(row.count);
        ShowFrom(row.firstShown);
        Page().selectedIndex = row.selected;
        for (WPARAM key : row.keys)
            Key(key);
        ASSERT_TRUE(RunToRest()) << row.name;
        EXPECT_EQ(frames, row.offsets) << row.name;
        EXPECT_EQ(Page().anchorNode, Node(row.restingFirst)) << row.name;
        EXPECT_EQ(Page().selectedIndex, row.selectedAfter) << row.name;
        EXPECT_EQ(Page().travel, 0) << row.name;
        EXPECT_EQ(Page().scrollOffset, 0) << row.name;
    }
}

// A step taken after the last moving frame but before the resting tick
// continues from where the row stands, without a jump of a cell.
TEST_F(ScrollAnimationTest, AStepBeforeTheRestingTickStartsFromTheRowsPlace)
{
    OpenPage(10);
    Page().selectedIndex = 2;
    Key(VK_RIGHT);
    for (int tick = 0; tick < 9; ++tick)
        Tick();
    ASSERT_EQ(Page().travel, 0);
    ASSERT_EQ(Page().anchorNode, Node(1));
    Key(VK_RIGHT);
    ASSERT_TRUE(RunToRest());
    const std::vector<INT> expected = {-15, -27, -36, -46, -52, -56, -58, -59, -60,
                                       -15, -27, -36, -46, -52, -56, -58, -59, -60, 0};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(Page().anchorNode, Node(2));
}

TEST_F(ScrollAnimationTest, FlingCountFollowsThePensLastStep)
{
    struct Row {
        const char* name;
        std::deque<INT> samples;  // newest first
        INT count;
        size_t samplesAfter;
    };
    const Row rows[] = {
        {"no samples", {}, 0, 0},
        {"one sample stays", {120}, 0, 1},
        {"20 pixels right", {120, 100}, 0, 0},
        {"40 pixels right", {140, 100}, 3, 0},
        {"60 pixels right", {160, 100}, 7, 0},
        {"80 pixels right, clamped", {180, 100}, 10, 0},
        {"40 pixels left", {100, 140}, -3, 0},
        {"80 pixels left, clamped", {100, 180}, -10, 0},
        {"41 pixels right truncates the half step", {141, 100}, 3, 0},
        {"only the two newest count", {140, 100, 0}, 3, 0},
    };
    OpenPage(10);
    for (const Row& row : rows) {
        Page().xSamples = row.samples;
        EXPECT_EQ(FlingCount(host->panel), row.count) << row.name;
        EXPECT_EQ(Page().xSamples.size(), row.samplesAfter) << row.name;
    }
}

TEST_F(ScrollAnimationTest, SnapsComeToRestWithinTheList)
{
    struct Row {
        const char* name;
        int count;
        int firstShown;
        INT anchorOffset;  // minus the offset of the last frame drawn
        INT target;
        int restingFirst;
        INT travel;
    };
    const Row rows[] = {
        {"a node of the list", 10, 0, 0, 4, 4, -240},
        {"beyond the last full page", 10, 0, 0, 9, 7, -420},
        {"beyond the list", 10, 2, 0, 25, 7, -300},
        {"before the first node", 10, 5, 0, -3, 0, 300},
        {"back from a frame dragged 25 pixels right", 10, 3, -25, 3, 3, -25},
        {"on from a frame dragged 40 pixels left", 10, 3, 40, 4, 4, -20},
        {"a short page always returns to its first node", 3, 0, 0, 2, 0, 0},
    };
    for (const Row& row : rows) {
        OpenPage(row.count);
        ShowFrom(row.firstShown);
        Page().anchorOffset = row.anchorOffset;
        SnapTo(host->panel, row.target);
        EXPECT_EQ(Page().targetNode, Node(row.restingFirst)) << row.name;
        EXPECT_EQ(Page().travel, row.travel) << row.name;
        EXPECT_EQ(Page().scrollOffset, -row.anchorOffset) << row.name;
        ASSERT_TRUE(RunToRest()) << row.name;
        EXPECT_EQ(Page().anchorNode, Node(row.restingFirst)) << row.name;
        ASSERT_FALSE(frames.empty()) << row.name;
        EXPECT_EQ(frames.back(), 0) << row.name;
    }
}

}  // namespace
}  // namespace vantoro::test
