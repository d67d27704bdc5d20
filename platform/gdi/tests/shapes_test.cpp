#include "gdi/shape_spans.h"
#include "gdi/window_dc.h"
#include "gdi_test_support.h"

#include <vector>

using namespace ce::test;

namespace {

struct RowCase {
    const char* name;
    int y;
    COLORREF colour;
    const char* expected;  // columns 0..n-1
};

void ExpectRows(const MemoryCanvas& canvas, const std::vector<RowCase>& rows)
{
    for (const RowCase& row : rows) {
        int width = static_cast<int>(std::string(row.expected).size());
        EXPECT_EQ(canvas.Row(row.y, 0, width, row.colour), row.expected) << row.name;
    }
}

HBRUSH Solid(COLORREF colour) { return CreateSolidBrush(colour); }

}  // namespace

TEST(FillRectTest, ExcludesRightAndBottomEdges)
{
    MemoryCanvas canvas(10, 8);
    HBRUSH red = Solid(kRed);
    RECT r{2, 3, 6, 5};
    EXPECT_EQ(FillRect(canvas.dc, &r, red), 1);
    RECT empty{5, 3, 5, 6}, inverted{6, 3, 2, 5};
    FillRect(canvas.dc, &empty, red);
    FillRect(canvas.dc, &inverted, red);
    ExpectRows(canvas, {{"above", 2, kRed, ".........."},
                        {"top row", 3, kRed, "..####...."},
                        {"last row", 4, kRed, "..####...."},
                        {"bottom edge", 5, kRed, ".........."}});
    DeleteObject(red);
}

TEST(FillRectTest, SystemColourIndexStandsForABrush)
{
    MemoryCanvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_WINDOWTEXT));
}

TEST(RectangleTest, OutlineAndFillExcludeRightAndBottom)
{
    MemoryCanvas canvas(10, 8);
    HBRUSH red = Solid(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    EXPECT_TRUE(Rectangle(canvas.dc, 1, 1, 6, 5));
    ExpectRows(canvas, {{"top outline", 1, kBlack, ".#####...."},
                        {"side outline", 2, kBlack, ".#...#...."},
                        {"interior", 2, kRed, "..###....."},
                        {"bottom outline", 4, kBlack, ".#####...."},
                        {"below", 5, kBlack, ".........."}});
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}

TEST(RectangleTest, NullPenFillsOnePixelLessEachWay)
{
    MemoryCanvas canvas(10, 8);
    HBRUSH red = Solid(kRed);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 1, 1, 6, 5);
    ExpectRows(canvas, {{"first row", 1, kRed, ".####....."},
                        {"last row", 3, kRed, ".####....."},
                        {"bottom", 4, kRed, ".........."}});
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(red);
}

TEST(RectangleTest, WidePenIsCentredOnTheOutline)
{
    MemoryCanvas canvas(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 3, kBlack);
    HBRUSH red = Solid(kRed);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    Rectangle(canvas.dc, 5, 5, 15, 15);
    ExpectRows(canvas, {{"outer pen row", 4, kBlack, "....############...."},
                        {"middle pen", 10, kBlack, "....###......###...."},
                        {"middle brush", 10, kRed, ".......######......."},
                        {"below", 16, kBlack, "...................."}});
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(red);
}

TEST(RoundRectTest, CornerArgumentsAreTheEllipseSize)
{
    MemoryCanvas canvas(12, 14);
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    RoundRect(canvas.dc, 0, 0, 8, 6, 4, 4);
    RoundRect(canvas.dc, 0, 6, 12, 14, 8, 8);
    ExpectRows(canvas, {{"4x4 top", 0, kBlack, ".######....."},
                        {"4x4 second", 1, kBlack, "#......#...."},
                        {"4x4 side", 2, kBlack, "#......#...."},
                        {"4x4 next to bottom", 4, kBlack, "#......#...."},
                        {"4x4 bottom", 5, kBlack, ".######....."},
                        {"8x8 top", 6, kBlack, "..########.."},
                        {"8x8 second", 7, kBlack, ".#........#."},
                        {"8x8 third", 8, kBlack, "#..........#"},
                        {"8x8 bottom", 13, kBlack, "..########.."}});
    SelectObject(canvas.dc, old);
}

// Tall figures, whose straight sides repeat one row many times, agree pixel
// for pixel with their rows: the pen on the outline, the brush inside it,
// and without a pen the brush over the figure one pixel smaller each way.
TEST(RoundRectTest, TallFiguresFollowTheirRows)
{
    struct Row {
        const char* name;
        RECT box;
        int corner;
        bool pen;
    };
    const Row rows[] = {
        {"rounded, pen", {2, 1, 30, 45}, 8, true},     {"square, pen", {0, 0, 17, 40}, 0, true},
        {"round ends, pen", {1, 2, 21, 60}, 20, true}, {"corner above the size", {3, 3, 14, 50}, 30, true},
        {"rounded, no pen", {2, 1, 30, 45}, 8, false}, {"one column", {5, 0, 6, 30}, 0, true},
    };
    constexpr int kWidth = 34, kHeight = 64;
    for (const Row& row : rows) {
        MemoryCanvas canvas(kWidth, kHeight);
        HBRUSH red = Solid(kRed);
        HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
        HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(row.pen ? BLACK_PEN : NULL_PEN));
        RoundRect(canvas.dc, row.box.left, row.box.top, row.box.right, row.box.bottom, row.corner, row.corner);
        SelectObject(canvas.dc, oldPen);
        SelectObject(canvas.dc, oldBrush);
        DeleteObject(red);
        const int shrink = row.pen ? 0 : 1;
        const ce::ShapeSpans shape =
            ce::RoundRectSpans(ce::Box64{row.box.left, row.box.top, row.box.right - shrink, row.box.bottom - shrink},
                               row.corner, row.corner, RECT{0, 0, kWidth, kHeight});
        for (int y = 0; y < kHeight; ++y) {
            const size_t i = static_cast<size_t>(y - shape.first);
            const bool inRows = y >= shape.first && i < shape.rows.size();
            const ce::Span span = inRows ? shape.rows[i] : ce::Span{};
            const ce::Span interior = inRows && row.pen ? ce::InteriorOf(shape, i) : span;
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= interior.left && x <= interior.right;
                const bool onSpan = x >= span.left && x <= span.right;
                const COLORREF want = inside ? kRed : onSpan ? kBlack : kWhite;
                ASSERT_EQ(canvas.At(x, y), want) << row.name << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST(LineToTest, EndPointIsExcludedAndBecomesThePosition)
{
    struct Case {
        const char* name;
        POINT from, to;
        std::vector<POINT> drawn;
        POINT notDrawn;
    };
    const std::vector<Case> cases = {
        {"rightwards", {1, 1}, {6, 1}, {{1, 1}, {5, 1}}, {6, 1}},
        {"leftwards", {6, 3}, {1, 3}, {{6, 3}, {2, 3}}, {1, 3}},
        {"downwards", {2, 4}, {2, 8}, {{2, 4}, {2, 7}}, {2, 8}},
        {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {3, 3}}, {4, 4}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(10, 10);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        EXPECT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y)) << c.name;
        for (POINT p : c.drawn)
            EXPECT_EQ(canvas.At(p.x, p.y), kBlack) << c.name << " at " << p.x << "," << p.y;
        EXPECT_EQ(canvas.At(c.notDrawn.x, c.notDrawn.y), kWhite) << c.name << " end point";
        POINT position{};
        MoveToEx(canvas.dc, 0, 0, &position);
        EXPECT_EQ(position.x, c.to.x) << c.name;
        EXPECT_EQ(position.y, c.to.y) << c.name;
    }
}

TEST(LineToTest, DashedPenGapsTakeTheBackgroundWhenOpaque)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        MemoryCanvas canvas(32, 2);
        HPEN dash = CreatePen(PS_DASH, 1, kBlack);
        HGDIOBJ old = SelectObject(canvas.dc, dash);
        SetBkColor(canvas.dc, kBlue);
        SetBkMode(canvas.dc, mode);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 30, 0);
        EXPECT_EQ(canvas.Row(0, 0, 32, kBlack), "##################......######..") << mode;
        EXPECT_EQ(canvas.Row(0, 0, 32, kBlue),
                  mode == OPAQUE ? "..................######........" : "................................")
            << mode;
        SelectObject(canvas.dc, old);
        DeleteObject(dash);
    }
}

TEST(LineToTest, WideDashedPenDrawsSolidAndCentred)
{
    MemoryCanvas canvas(16, 16);
    HPEN pen = CreatePen(PS_DASH, 4, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, 2, 10, nullptr);
    LineTo(canvas.dc, 12, 10);
    EXPECT_EQ(canvas.Row(10, 0, 16, kBlack), "#############...");
    EXPECT_EQ(canvas.Column(7, 6, 14, kBlack), "..####..");
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
}

TEST(PixelTest, SetPixelAnswersTheStoredColourAndClips)
{
    MemoryCanvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, kRed), kRed);
    EXPECT_EQ(SetPixel(canvas.dc, 2, 2, RGB(10, 20, 30)), RGB(8, 20, 24));
    EXPECT_EQ(canvas.At(2, 2), RGB(8, 20, 24));
    EXPECT_EQ(SetPixel(canvas.dc, 4, 0, kRed), static_cast<COLORREF>(-1));
    EXPECT_EQ(SetPixel(canvas.dc, -1, 0, kRed), static_cast<COLORREF>(-1));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 4), CLR_INVALID);
}

TEST(ClipTest, DrawingOutsideABitmapWritesNothingOutside)
{
    MemoryCanvas canvas(6, 6);
    RECT huge{-100, -100, 100, 100};
    EXPECT_EQ(FillRect(canvas.dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    MoveToEx(canvas.dc, -50, 3, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc, 50, 3));
    EXPECT_TRUE(RoundRect(canvas.dc, -20, -20, 40, 40, 10, 10));
}

TEST(WindowDcTest, DrawsThroughOriginWithinClipAndReportsDamage)
{
    std::vector<uint16_t> pixels(20 * 20, 0xFFFF);
    std::vector<RECT> damage;
    ce::WindowDcTarget target;
    target.buffer = ce::PixelBuffer{pixels.data(), 20, 20, 40, 16};
    target.origin = POINT{5, 5};
    target.clip = RECT{5, 5, 15, 12};
    target.onDamage = [&](const RECT& r) { damage.push_back(r); };
    HDC dc = ce::CreateWindowDC(target);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(pixels[5 * 20 + 5], 0);
    EXPECT_EQ(pixels[11 * 20 + 14], 0);
    EXPECT_EQ(pixels[12 * 20 + 14], 0xFFFF);
    EXPECT_EQ(pixels[5 * 20 + 15], 0xFFFF);
    EXPECT_EQ(pixels[4 * 20 + 5], 0xFFFF);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_TRUE(EqualRect(&damage[0], &target.clip));
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 10, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(ce::DeleteWindowDC(dc));
    EXPECT_FALSE(ce::DeleteWindowDC(dc));
}

TEST(ObjectTest, DeletedAndInvalidHandlesFailAndDrawNothing)
{
    MemoryCanvas canvas(4, 4);
    HBRUSH brush = Solid(kRed);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(canvas.dc, &r, brush), 0);
    EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    HDC gone = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(gone));
    EXPECT_FALSE(Rectangle(gone, 0, 0, 2, 2));
    EXPECT_FALSE(DeleteDC(gone));
    EXPECT_EQ(FillRect(reinterpret_cast<HDC>(0x1234), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
}

TEST(ObjectTest, SelectedObjectCannotBeDeletedAndStockDeletionIsHarmless)
{
    MemoryCanvas canvas(4, 4);
    HBRUSH brush = Solid(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(canvas.bitmap));
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
}

TEST(ObjectTest, BitmapGoesIntoOneMemoryContextAtATime)
{
    MemoryCanvas canvas(4, 4);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
    DeleteDC(other);
}

TEST(BitmapTest, GetObjectDescribesEachKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib32 = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    struct Case {
        const char* name;
        HBITMAP bitmap;
        LONG widthBytes;
        WORD bitsPixel;
        bool hasBits;
    };
    const std::vector<Case> cases = {
        {"565 odd width", CreateBitmap(7, 2, 1, 16, nullptr), 14, 16, false},
        {"monochrome", CreateBitmap(5, 2, 1, 1, nullptr), 2, 1, false},
        {"32-bit", CreateBitmap(3, 2, 1, 32, nullptr), 12, 32, false},
        {"compatible with a fresh memory context", CreateCompatibleBitmap(dc, 9, 2), 2, 1, false},
        {"DIB section", dib32, 20, 32, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.bitmap, nullptr) << c.name;
        BITMAP bm{};
        EXPECT_EQ(GetObjectW(c.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm)) << c.name;
        EXPECT_EQ(bm.bmWidthBytes, c.widthBytes) << c.name;
        EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel) << c.name;
        EXPECT_EQ(bm.bmBits != nullptr, c.hasBits) << c.name;
        DeleteObject(c.bitmap);
    }
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 16, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(5, 5, 1, 8, nullptr), nullptr);
    DeleteDC(dc);
}

TEST(RectTest, HelpersFollowThePlatform)
{
    RECT r{0, 0, 10, 10};
    InflateRect(&r, 2, -1);
    RECT expected{-2, 1, 12, 9};
    EXPECT_TRUE(EqualRect(&r, &expected));
    OffsetRect(&r, 3, 4);
    RECT moved{1, 5, 15, 13};
    EXPECT_TRUE(EqualRect(&r, &moved));
    RECT a{0, 0, 5, 5}, b{5, 0, 9, 5}, out{};
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{5, 0}));
    struct MulCase {
        int a, b, c, expected;
    };
    for (MulCase m : std::vector<MulCase>{{52, 45, 100, 23},  {40, 45, 100, 18}, {5, 1, 2, 3},
                                          {-5, 1, 2, -3},     {1, 1, 0, -1},     {0x7FFFFFFF, 2, 1, -1},
                                          {100, 45, 50, 90}}) {
        EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;
    }
}
