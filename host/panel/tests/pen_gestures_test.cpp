// The pen on the open panel of a 240 x 320 device. In client coordinates the
// top edge is rows 0 to 4, the drag zone rows 5 to 58 (the title band and the
// upper part of the items), an item's tap zone rows 27 to 90, and cell k
// spans columns 5 + 60k to 65 + 60k at rest.
#include "open_page_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantoro::test {
namespace {

using PenGesturesTest = OpenPageTest;

TEST_F(PenGesturesTest, TapsChooseSelectOrClose)
{
    struct Row {
        const char* name;
        int x, y;
        int upX;
        DWORD heldMs;
        bool chosen;  // the action key reached the window
        bool closed;  // the panel was closed and its page reset
        int selected;
    };
    const Row rows[] = {
        {"a tap on an item in the drag zone chooses it", 95, 40, 95, 0, true, false, 1},
        {"held 500 ms it is still a tap", 95, 40, 95, 500, true, false, 1},
        {"held 501 ms nothing is chosen", 95, 40, 95, 501, false, false, 1},
        {"19 pixels sideways is still a tap", 95, 40, 114, 0, true, false, 1},
        {"20 pixels sideways is a drag", 95, 40, 115, 0, false, false, 1},
        {"20 pixels the other way is a drag", 95, 40, 75, 0, false, false, 1},
        {"the lowest row of the drag zone", 155, 58, 155, 0, true, false, 2},
        {"the row below the drag zone only selects", 155, 59, 155, 0, false, false, 2},
        {"the title band beside the items closes", 100, 15, 100, 0, false, true, 0},
        {"left of the first item closes", 2, 40, 2, 0, false, true, 0},
        {"the top edge closes at pen-up", 100, 4, 100, 0, false, true, 0},
        {"the top edge closes even after a move", 100, 4, 160, 0, false, true, 0},
        {"the top row of the drag zone drags", 100, 5, 160, 0, false, false, 0},
    };
    for (const Row& row : rows) {
        OpenPage(10);
        Down(row.x, row.y);
        CeClockAdvance(row.heldMs);
        Up(row.upX, row.y);
        EXPECT_EQ(actionKeys, row.chosen ? 1 : 0) << row.name;
        EXPECT_EQ(Page().selectedIndex, row.selected) << row.name;
        EXPECT_EQ(IsWindowVisible(window) == FALSE, row.closed) << row.name;
        EXPECT_EQ(Page().firstNode == nullptr, row.closed) << row.name;
        EXPECT_FALSE(Page().penPressed || Page().dragging || Page().tapAction) << row.name;
    }
}

TEST_F(PenGesturesTest, DragsFollowThePenAndSnapWithinTheList)
{
    struct Row {
        const char* name;
        int firstShown;
        int downX;
        std::vector<int> moves;  // x of each pen move, the pen lifted at the last
        int restingFirst;
    };
    const Row rows[] = {
        {"a slow drag right from the first item returns to it", 0, 100, {130}, 0},
        {"45 pixels left returns", 0, 100, {55}, 0},
        {"50 pixels left snaps to the next item", 0, 100, {50}, 1},
        {"a 40-pixel last step carries three cells on", 0, 200, {180, 140}, 4},
        {"a fast fling left stops at the last full page", 0, 200, {180, 100}, 7},
        {"a fast fling right stops at the first item", 5, 20, {100, 180}, 0},
    };
    for (const Row& row : rows) {
        OpenPage(10);
        ShowFrom(row.firstShown);
        Down(row.downX, 40);
        for (int x : row.moves) {
            Move(x, 40);
            EXPECT_EQ(Page().anchorOffset, row.downX - x) << row.name << ": the row follows the pen to " << x;
        }
        Up(row.moves.back(), 40);
        EXPECT_TRUE(Page().settling) << row.name;
        ASSERT_TRUE(RunToRest()) << row.name;
        EXPECT_EQ(Page().anchorNode, Node(row.restingFirst)) << row.name;
        EXPECT_EQ(frames.back(), 0) << row.name;
        EXPECT_FALSE(Page().settling) << row.name;
        EXPECT_EQ(actionKeys, 0) << row.name;
    }
}

// The pen through the device: the panel holds it from the pen-down, so a drag
// that goes on over the tab strip, left of the panel, gives negative
// positions and the row keeps following it pixel by pixel.
TEST_F(PenGesturesTest, ADragThatLeavesThePanelLeftwardsGoesOnScrolling)
{
    OpenPage(10);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    ASSERT_GE(origin.x, 16) << "the tab strip lies left of the panel";
    const int y = origin.y + 40;
    CeInjectPen(origin.x + 100, y, TRUE);
    PumpPending();
    ASSERT_TRUE(Page().dragging);
    for (int x : {50, 1, 0, -1, -6, -16}) {
        CeInjectPen(origin.x + x, y, TRUE);
        PumpPending();
        EXPECT_EQ(Page().anchorOffset, 100 - x) << "the row follows the pen to " << x;
    }
    CeInjectPen(origin.x - 16, y, FALSE);
    PumpPending();
    EXPECT_TRUE(Page().settling);
    ASSERT_TRUE(RunToRest());
    EXPECT_FALSE(Page().settling);
    EXPECT_TRUE(IsWindowVisible(window)) << "the pen-up left of the panel was no tap outside it";
}

// A pen-down while the row moves stops it where it stands; lifting the pen
// without a move snaps to the node the last drawing found nearest.
TEST_F(PenGesturesTest, APenDownGrabsAMovingRow)
{
    OpenPage(10);
    Page().selectedIndex = 2;
    Key(VK_RIGHT);
    Tick();
    Tick();
    Tick();
    ASSERT_EQ(frames, (std::vector<INT>{-15, -27, -36}));
    ASSERT_EQ(Page().travel, -24);

    Down(120, 40);
    EXPECT_TRUE(Page().dragging);
    EXPECT_EQ(Page().anchorNode, Node(1));
    // Node 1 at 24 pixels is the picture of node 0 at -36.
    EXPECT_EQ(Page().anchorOffset, -24);
    Tick();
    Tick();
    EXPECT_EQ(frames.size(), 3u) << "the row stands while the pen holds it";

    Up(120, 40);
    EXPECT_EQ(Page().targetNode, Node(0));
    EXPECT_EQ(Page().travel, 36);
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(Page().anchorNode, Node(0));
    EXPECT_EQ(Page().selectedIndex, 3);
    EXPECT_EQ(actionKeys, 0);
}

TEST_F(PenGesturesTest, WhileAFlingSettlesOnlyTheRowTakesThePen)
{
    struct Row {
        const char* name;
        bool rowStillMoving;  // else the row has reached its place and waits for the resting tick
        int x, y;
        bool dragging;
        bool settling;
        int penDownX, penDownY;
    };
    const Row rows[] = {
        {"a pen-down below the drag zone grabs the moving row", true, 95, 70, true, false, 95, 70},
        {"a pen-down below the drag zone is ignored", false, 95, 70, false, true, 200, 40},
        {"a pen-down in the drag zone starts a drag", false, 95, 40, true, true, 95, 40},
    };
    for (const Row& row : rows) {
        OpenPage(10);
        Down(200, 40);
        Move(170, 40);
        Move(140, 40);
        Up(140, 40);
        ASSERT_TRUE(Page().settling) << row.name;
        ASSERT_EQ(Page().targetNode, Node(3)) << row.name;
        Tick();
        for (int tick = 0; !row.rowStillMoving && tick < 40 && Page().travel != 0; ++tick)
            Tick();
        ASSERT_EQ(Page().travel != 0, row.rowStillMoving) << row.name;
        ASSERT_TRUE(Page().settling) << row.name;

        Down(row.x, row.y);
        EXPECT_EQ(Page().dragging, row.dragging) << row.name;
        EXPECT_EQ(Page().penPressed, row.dragging) << row.name;
        EXPECT_EQ(Page().settling, row.settling) << row.name;
        EXPECT_EQ(Page().penDownX, row.penDownX) << row.name;
        EXPECT_EQ(Page().penDownY, row.penDownY) << row.name;
    }
}

TEST_F(PenGesturesTest, APageWithoutItemsIgnoresThePen)
{
    OpenPage(0);
    for (int y : {2, 40, 70}) {
        Down(100, y);
        Move(140, y);
        Up(140, y);
        EXPECT_TRUE(IsWindowVisible(window)) << "y " << y;
        EXPECT_EQ(actionKeys, 0) << "y " << y;
        EXPECT_EQ(Page().penDownX, 0) << "y " << y;
        EXPECT_FALSE(Page().penPressed || Page().dragging || Page().tapAction) << "y " << y;
        EXPECT_TRUE(Page().xSamples.empty()) << "y " << y;
    }
}

}  // namespace
}  // namespace vantoro::test
