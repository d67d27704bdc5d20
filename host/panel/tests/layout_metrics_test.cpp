#include "LayoutMetrics.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const LayoutMetrics& m, std::ostream* os)
{
    *os << "{screenWidth " << m.screenWidth << ", usableHeight " << m.usableHeight << ", tabStripWidth "
        << m.tabStripWidth << ", cellWidth " << m.cellWidth << ", cellHeight " << m.cellHeight << ", itemInset "
        << m.itemInset << ", titleHeight " << m.titleHeight << ", titleFontHeight " << m.titleFontHeight
        << ", cellCentreOffset " << m.cellCentreOffset << ", panelHeight " << m.panelHeight << ", panelMargin "
        << m.panelMargin << ", textMargin " << m.textMargin << ", dragZoneTop " << m.dragZoneTop
        << ", tickPeriod " << m.tickPeriod << ", decayPercent " << m.decayPercent << "}";
}

namespace {

// The fixed part of every layout: gaps of 5 pixels, a 50 ms tick, 75% decay.
LayoutMetrics Expected(INT screenWidth, INT usableHeight, INT tabStripWidth, INT cellWidth, INT cellHeight,
                       INT itemInset, INT titleHeight, INT titleFontHeight, INT cellCentreOffset, INT panelHeight)
{
    return {screenWidth, usableHeight, tabStripWidth, cellWidth, cellHeight, itemInset, titleHeight,
            titleFontHeight, cellCentreOffset, panelHeight, 5, 5, 5, 50, 75};
}

TEST(LayoutMetricsTest, ScreensAndTabSizes)
{
    struct Row {
        const char* name;
        INT width, height, visibleTop;
        DWORD tabSize;
        LayoutMetrics expected;
    };
    const Row rows[] = {
        {"QVGA portrait, small", 240, 320, 26, 0, Expected(240, 294, 16, 60, 53, 2, 22, 14, 31, 117)},
        {"VGA portrait, large", 480, 640, 52, 2, Expected(480, 588, 32, 120, 160, 4, 45, 30, 85, 270)},
        {"QVGA landscape, small", 320, 240, 26, 0, Expected(320, 214, 21, 80, 40, 2, 22, 14, 25, 104)},
        {"VGA landscape, large", 640, 480, 52, 2, Expected(640, 428, 42, 160, 120, 4, 45, 30, 65, 230)},
        {"square 240, small", 240, 240, 26, 0, Expected(240, 214, 16, 60, 40, 1, 17, 11, 25, 94)},
        {"square 480, medium", 480, 480, 52, 1, Expected(480, 428, 32, 120, 96, 3, 34, 22, 53, 184)},
        {"WVGA portrait, medium", 480, 800, 52, 1, Expected(480, 748, 32, 120, 160, 5, 57, 38, 85, 294)},
        // A soft input panel that could not be asked leaves the top at 0.
        {"no visible-desktop top", 240, 320, 0, 0, Expected(240, 320, 16, 60, 53, 2, 22, 14, 31, 117)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DeriveLayoutMetrics(row.width, row.height, row.visibleTop, row.tabSize), row.expected)
            << row.name;
    }
}

// "TabSize" only picks the divisor of the screen height for the item row;
// the panel grows by exactly the row's growth, and every other value counts
// as large.
TEST(LayoutMetricsTest, TabSizeSelectsCellHeight)
{
    struct Row {
        DWORD tabSize;
        INT cellHeight;
    };
    const Row rows[] = {{0, 320 / 6}, {1, 320 / 5}, {2, 320 / 4}, {5, 320 / 4}, {7, 320 / 4}, {0xFFFFFFFF, 320 / 4}};
    const LayoutMetrics small = DeriveLayoutMetrics(240, 320, 26, 0);
    for (const Row& row : rows) {
        const LayoutMetrics m = DeriveLayoutMetrics(240, 320, 26, row.tabSize);
        EXPECT_EQ(m.cellHeight, row.cellHeight) << "TabSize " << row.tabSize;
        EXPECT_EQ(m.panelHeight - small.panelHeight, m.cellHeight - small.cellHeight) << "TabSize " << row.tabSize;
        EXPECT_EQ(m.cellCentreOffset, m.cellHeight / 2 + 5) << "TabSize " << row.tabSize;
    }
}

// The inset is computed in double precision and truncated: 2.5 becomes 2.
TEST(LayoutMetricsTest, ItemInsetFollowsLongestSide)
{
    struct Row {
        INT width, height;
        INT itemInset;
    };
    const Row rows[] = {{240, 320, 2}, {320, 240, 2}, {480, 360, 3}, {360, 480, 3},
                        {480, 640, 4}, {640, 480, 4}, {300, 400, 2}, {400, 400, 2}};
    for (const Row& row : rows) {
        EXPECT_EQ(DeriveLayoutMetrics(row.width, row.height, 0, 0).itemInset, row.itemInset)
            << row.width << " x " << row.height;
    }
}

}  // namespace
