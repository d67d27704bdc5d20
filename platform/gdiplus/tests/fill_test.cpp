#include "gdi/tests/gdi_test_support.h"
#include "gdiplus/tests/round_rect_path.h"

#include <ce/gdiplus.h>

#include <gtest/gtest.h>

using namespace ce::test;

namespace {

class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }

    // Fills a path built by `build` with a solid colour on the canvas.
    template <class Build>
    void FillWith(const MemoryCanvas& canvas, ARGB colour, SmoothingMode mode, Build build)
    {
        GpGraphics* graphics = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
        ASSERT_EQ(GdipSetSmoothingMode(graphics, mode), Ok);
        GpPath* path = nullptr;
        ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
        build(path);
        GpSolidFill* brush = nullptr;
        ASSERT_EQ(GdipCreateSolidFill(colour, &brush), Ok);
        EXPECT_EQ(GdipFillPath(graphics, brush, path), Ok);
        GdipDeleteBrush(brush);
        GdipDeletePath(path);
        GdipDeleteGraphics(graphics);
    }

    ULONG_PTR token = 0;
};

bool Between(COLORREF c, int lo, int hi)
{
    return GetRValue(c) > lo && GetRValue(c) < hi && GetGValue(c) > lo && GetGValue(c) < hi;
}

}  // namespace

TEST(GdiplusStartupTest, StatusesWithoutAndWithStartup)
{
    GpPath* untouched = reinterpret_cast<GpPath*>(0x1);
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &untouched), GdiplusNotInitialized);
    EXPECT_EQ(untouched, reinterpret_cast<GpPath*>(0x1));
    ULONG_PTR token = 0;
    GdiplusStartupInput wrongVersion{2, nullptr, FALSE, FALSE};
    EXPECT_EQ(GdiplusStartup(&token, &wrongVersion, nullptr), UnsupportedGdiplusVersion);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    EXPECT_NE(token, 0u);
    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    EXPECT_EQ(GdipAddPathArc(path, 0, 0, 0, 10, 0, 90), InvalidParameter);
    EXPECT_EQ(GdipAddPathArc(path, 0, 0, 10, 10, 0, 90), Ok);
    INT points = 0;
    GdipGetPointCount(path, &points);
    EXPECT_EQ(points, 4);
    GdipDeletePath(path);
    GdiplusShutdown(token);
    EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
}

TEST_F(GdiplusTest, RoundedRectangleFillInsideOutsideAndEdges)
{
    MemoryCanvas canvas(40, 30);
    FillWith(canvas, 0xFF000000, SmoothingModeAntiAlias, [](GpPath* p) { AddRoundRect(p, 5, 5, 30, 20, 4); });
    struct Case {
        const char* name;
        int x, y;
        COLORREF expected;  // CLR_INVALID: strictly between white and black
    };
    const Case cases[] = {
        {"inside", 20, 15, kBlack},       {"inside near edge", 6, 15, kBlack}, {"outside left", 3, 15, kWhite},
        {"outside corner", 5, 5, kWhite}, {"outside below", 20, 26, kWhite},   {"left edge", 5, 15, CLR_INVALID},
        {"top edge", 20, 5, CLR_INVALID}, {"bottom edge", 20, 25, CLR_INVALID},
    };
    for (const Case& c : cases) {
        COLORREF got = canvas.At(c.x, c.y);
        if (c.expected == CLR_INVALID)
            EXPECT_TRUE(Between(got, 40, 215)) << c.name << " got " << std::hex << got;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(GdiplusTest, WithoutSmoothingEdgesAreHard)
{
    MemoryCanvas canvas(40, 30);
    FillWith(canvas, 0xFF000000, SmoothingModeNone, [](GpPath* p) { AddRoundRect(p, 5, 5, 30, 20, 4); });
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_TRUE(canvas.At(x, y) == kBlack || canvas.At(x, y) == kWhite) << x << "," << y;
    EXPECT_EQ(canvas.At(20, 15), kBlack);
}

TEST_F(GdiplusTest, PositiveSweepRunsClockwiseAndJoinsThePreviousPoint)
{
    MemoryCanvas canvas(24, 24);
    FillWith(canvas, 0xFF000000, SmoothingModeNone, [](GpPath* p) {
        GdipAddPathLine(p, 10, 10, 20, 10);
        GdipAddPathArc(p, 0, 0, 20, 20, 0, 90);
        GdipClosePathFigure(p);
    });
    EXPECT_EQ(canvas.At(15, 14), kBlack) << "lower right quarter";
    EXPECT_EQ(canvas.At(15, 6), kWhite) << "upper right quarter";
    EXPECT_EQ(canvas.At(5, 14), kWhite) << "lower left quarter";
}

TEST_F(GdiplusTest, TranslucentFillBlendsOverTheContext)
{
    MemoryCanvas canvas(10, 10);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0x7F000000, &brush);
    EXPECT_EQ(GdipFillRectangle(graphics, brush, 0, 0, 10, 10), Ok);
    EXPECT_TRUE(Between(canvas.At(5, 5), 120, 136)) << std::hex << canvas.At(5, 5);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}

TEST_F(GdiplusTest, LinearGradientEndsTakeTheEndColours)
{
    MemoryCanvas canvas(100, 4, 32);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
    GpPointF from{0, 0}, to{99, 0};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrush(&from, &to, 0xFFFF0000, 0xFF0000FF, WrapModeTile, &brush), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics, brush, -0.5f, -0.5f, 100, 4), Ok);
    COLORREF left = canvas.At(0, 1), right = canvas.At(99, 1), middle = canvas.At(49, 1);
    EXPECT_GE(GetRValue(left), 245);
    EXPECT_LE(GetBValue(left), 10);
    EXPECT_LE(GetRValue(right), 10);
    EXPECT_GE(GetBValue(right), 245);
    EXPECT_NEAR(GetRValue(middle), 128, 6);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
    GpPointF same{0, 0};
    EXPECT_NE(GdipCreateLineBrush(&same, &same, 0, 0, WrapModeTile, &brush), Ok);
}

TEST_F(GdiplusTest, BadArgumentsAnswerInvalidParameter)
{
    GpGraphics* graphics = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x77), &graphics), OutOfMemory);
    EXPECT_EQ(GdipFillPath(nullptr, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(GdipCreateSolidFill(0, nullptr), InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(nullptr, SmoothingModeAntiAlias), InvalidParameter);
}
