// The metrics as the host computes them on a running QVGA portrait device:
// the test program is built for a 240 x 320 screen, and the device fixture
// runs the device server in a thread of this process.
#include "LayoutMetrics.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

namespace {

TEST(LayoutMetricsDeviceTest, QvgaPortraitBelowTheTaskbar)
{
    LayoutMetrics metrics;
    SIPINFO sipInfo{};
    ComputeLayoutMetrics(metrics, sipInfo, 0);
    EXPECT_EQ(sipInfo.rcVisibleDesktop.top, 26);
    EXPECT_EQ(metrics, DeriveLayoutMetrics(240, 320, 26, 0));
    EXPECT_EQ(metrics.usableHeight, 294);
    EXPECT_EQ(metrics.panelHeight, 117);
}

// Every computation starts from a fresh record: stale contents of the
// previous one are not read.
TEST(LayoutMetricsDeviceTest, RecomputationRefillsTheRecord)
{
    LayoutMetrics metrics;
    SIPINFO sipInfo{};
    sipInfo.rcVisibleDesktop.top = 100;
    sipInfo.cbSize = 7;
    ComputeLayoutMetrics(metrics, sipInfo, 2);
    EXPECT_EQ(sipInfo.rcVisibleDesktop.top, 26);
    EXPECT_EQ(metrics.cellHeight, 80);
    EXPECT_EQ(metrics.usableHeight, 294);
}

}  // namespace
