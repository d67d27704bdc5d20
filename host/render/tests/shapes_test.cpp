// The colour rules and the shapes on 565 memory canvases, drawn through the
// GDI+ binding with the module installed on a device in the test process.
#include "GdiplusBinding.h"
#include "Shapes.h"
#include "gdi/tests/gdi_test_support.h"
#include "gdiplus_install.h"

#include <ce/gdi.h>

#include <gtest/gtest.h>

#include <functional>

namespace vantoro::test {
namespace {

using ce::test::kBlack;
using ce::test::kWhite;
using ce::test::MemoryCanvas;

int Brightness(COLORREF colour) { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour); }

class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallGdiplus();
        const GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token_); }

    // Fills the figure that add appends to a new path, opaque black and
    // without anti-aliasing, so every pixel is in or out.
    static void FillFigure(const MemoryCanvas& canvas, const std::function<GpStatus(GpPath*)>& add)
    {
        GpGraphics* graphics = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(canvas.dc, &graphics), Ok);
        GdipSetSmoothingMode(graphics, SmoothingModeNone);
        GpPath* path = nullptr;
        ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
        EXPECT_EQ(add(path), Ok);
        GpSolidFill* brush = nullptr;
        GdipCreateSolidFill(0xFF000000, &brush);
        GdipFillPath(graphics, brush, path);
        GdipDeleteBrush(brush);
        GdipDeletePath(path);
        GdipDeleteGraphics(graphics);
    }

private:
    ULONG_PTR token_ = 0;
};

TEST(ShadeColorTest, EachChannelMovesAndClampsOnItsOwn)
{
    struct Row {
        COLORREF colour;
        INT amount;
        COLORREF expected;
    };
    const Row rows[] = {
        {0x00204060, -20, 0x00345474}, {0x00F0F0F0, -20, 0x00FFFFFF}, {0x00101010, 30, 0x00000000},
        {0x0000FF00, -20, 0x0014FF14}, {0xAB123456, 0, 0x00123456},  {0x00FF00EC, -20, 0x00FF14FF},
        {0x00C8C8C8, 200, 0x00000000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ShadeColor(row.colour, row.amount), row.expected)
            << std::hex << "colour 0x" << row.colour << std::dec << " amount " << row.amount;
}

TEST(PackRgb565Test, TakesTheTopBitsOfEachChannel)
{
    struct Row {
        COLORREF colour;
        WORD expected;
    };
    const Row rows[] = {
        {0x00FFFFFF, 0xFFFF}, {0x00FF00FF, 0xF81F}, {0x00345474, 0x72A6},
        {0x00000000, 0x0000}, {0x000000FF, 0xF800}, {0x0000FF00, 0x07E0}, {0x00FF0000, 0x001F},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PackRgb565(row.colour), row.expected) << std::hex << "colour 0x" << row.colour;
}

// (3, 3, 221, 114) with radius 10, so that every corner's rounding shows
// clear of the rasteriser's half pixels: the round rect cuts all four
// corners, the top-rounded one only the top two.
TEST_F(ShapesTest, RoundedShapesCutOnlyTheirRoundedCorners)
{
    const RECT rect{3, 3, 221, 114};
    MemoryCanvas round(224, 117);
    FillFigure(round, [&](GpPath* path) { return AddRoundRect(rect, path, 10); });
    MemoryCanvas top(224, 117);
    FillFigure(top, [&](GpPath* path) { return AddTopRoundRect(rect, path, 10); });
    struct Row {
        const char* name;
        int x, y;
        bool inRound, inTop;
    };
    const Row rows[] = {
        {"top-left corner", 4, 4, false, false},      {"inside its arc", 8, 8, true, true},
        {"top-right corner", 219, 4, false, false},   {"inside its arc", 215, 8, true, true},
        {"bottom-right corner", 219, 112, false, true}, {"inside its arc", 215, 108, true, true},
        {"bottom-left corner", 4, 112, false, true},  {"inside its arc", 8, 108, true, true},
        {"top edge", 112, 4, true, true},             {"left edge", 4, 58, true, true},
        {"right edge", 219, 58, true, true},          {"bottom edge", 112, 112, true, true},
        {"left of the shape", 1, 58, false, false},   {"right of it", 223, 58, false, false},
        {"above it", 112, 1, false, false},           {"below it", 112, 116, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(round.At(row.x, row.y) == kBlack, row.inRound) << "round rect, " << row.name;
        EXPECT_EQ(top.At(row.x, row.y) == kBlack, row.inTop) << "top-rounded rect, " << row.name;
    }
}

// On a white 224 x 117 panel: the body (3, 3, 221, 114) half black, the
// gloss over rows 3 to 59 lighter, fading from the top-left; nothing outside.
TEST_F(ShapesTest, PanelChromeOnA565Canvas)
{
    MemoryCanvas canvas(224, 117);
    DrawPanelChrome(canvas.dc, 224, 117);
    const COLORREF body = canvas.At(112, 90);
    EXPECT_GT(Brightness(body), 3 * 110);
    EXPECT_LT(Brightness(body), 3 * 140);
    struct Row {
        const char* name;
        int x, y;
        enum { Outside, Edge, Body, Gloss } kind;
    };
    // The anti-aliased edges lie on pixel boundaries, so the pixels they
    // cross are partly covered.
    const Row rows[] = {
        {"left of the body", 1, 90, Row::Outside},     {"right of the body", 222, 90, Row::Outside},
        {"above the body", 112, 1, Row::Outside},      {"below the body", 112, 115, Row::Outside},
        {"far corner", 223, 116, Row::Outside},        {"body's left edge", 3, 90, Row::Edge},
        {"body's bottom edge", 112, 114, Row::Edge},   {"inside the left edge", 5, 90, Row::Body},
        {"inside the right edge", 218, 90, Row::Body}, {"above the bottom edge", 112, 112, Row::Body},
        {"below the gloss", 112, 61, Row::Body},       {"gloss's last whole row", 112, 59, Row::Gloss},
        {"gloss's top", 112, 5, Row::Gloss},           {"gloss's left", 5, 30, Row::Gloss},
    };
    for (const Row& row : rows) {
        const COLORREF pixel = canvas.At(row.x, row.y);
        if (row.kind == Row::Outside) {
            EXPECT_EQ(pixel, kWhite) << row.name;
        } else if (row.kind == Row::Edge) {
            EXPECT_GT(Brightness(pixel), Brightness(body) + 20) << row.name;
            EXPECT_LT(Brightness(pixel), Brightness(kWhite) - 20) << row.name;
        } else if (row.kind == Row::Body) {
            EXPECT_EQ(pixel, body) << row.name;
        } else {
            EXPECT_GT(Brightness(pixel), Brightness(body) + 30) << row.name;
        }
    }
    EXPECT_GT(Brightness(canvas.At(5, 5)), Brightness(canvas.At(218, 58))) << "the gloss fades to the lower right";
}

// With height 4 the gloss bound is 3 (an arithmetic shift of -2): the gloss
// rectangle has no height, so on a black canvas nothing lightens above the
// body's top or below its corners' arcs (rows 3 and 4 keep the arcs' slivers).
TEST_F(ShapesTest, AFlatPanelGetsNoGloss)
{
    MemoryCanvas canvas(224, 8);
    const RECT all{0, 0, 224, 8};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawPanelChrome(canvas.dc, 224, 4);
    for (int y : {0, 1, 2, 5, 6, 7})
        EXPECT_EQ(canvas.Row(y, 0, 224, kBlack), std::string(224, '#')) << "row " << y;
    for (int y : {3, 4})
        EXPECT_EQ(canvas.Row(y, 8, 216, kBlack), std::string(208, '#')) << "row " << y << " between the corners";
}

TEST_F(ShapesTest, WithoutTheLibraryNothingIsDrawn)
{
    const HMODULE loaded = gdiplusModule;
    gdiplusModule = nullptr;
    MemoryCanvas canvas(224, 117);
    DrawPanelChrome(canvas.dc, 224, 117);
    const RECT rect{3, 3, 221, 114};
    EXPECT_EQ(AddRoundRect(rect, nullptr, 2), GdiplusNotInitialized);
    EXPECT_EQ(AddTopRoundRect(rect, nullptr, 2), GdiplusNotInitialized);
    gdiplusModule = loaded;
    for (int y : {3, 30, 90, 113})
        EXPECT_EQ(canvas.Row(y, 0, 224, kWhite), std::string(224, '#')) << "row " << y;
}

}  // namespace
}  // namespace vantoro::test
