// Figures of absurd extent on a small bitmap: each call must cost what its
// visible part costs and draw exactly that part. Every absurd call is drawn
// beside a modest one that differs from it only outside the bitmap, on a
// memory context and on a window context whose client origin is not the
// buffer's, and the two pictures must agree pixel for pixel.
#include "gdi/window_dc.h"
#include "gdi_test_support.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ce::test;

namespace {

constexpr int kSide = 16;
constexpr POINT kOrigin{3, 2};

struct DrawingObjects {
    HPEN pen;
    HBRUSH brush;
    HDC source;  // a memory context over a patterned 16 x 16 bitmap
};

using Draw = std::function<void(HDC, const DrawingObjects&)>;

struct Case {
    const char* name;
    Draw absurd;
    Draw modest;
    bool visible;  // whether the modest call draws inside the bitmap
};

// A window context over a buffer of its own, the client origin at kOrigin.
class WindowTarget {
public:
    WindowTarget() : pixels_(kSide * kSide, 0xFFFF)
    {
        ce::WindowDcTarget target;
        target.buffer = ce::PixelBuffer{pixels_.data(), kSide, kSide, kSide * 2, 16};
        target.origin = kOrigin;
        target.clip = RECT{0, 0, kSide, kSide};
        dc = ce::CreateWindowDC(target);
    }
    ~WindowTarget() { ce::DeleteWindowDC(dc); }
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    HDC dc;

private:
    std::vector<uint16_t> pixels_;
};

// The bitmap's pixels as a picture of one character per colour, rows
// separated by newlines, so a mismatch shows where.
std::string Picture(HDC dc, POINT origin)
{
    std::string picture;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            COLORREF c = GetPixel(dc, x - origin.x, y - origin.y);
            picture.push_back(c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?');
        }
        picture.push_back('\n');
    }
    return picture;
}

std::string Drawn(const Draw& draw, HDC dc, POINT origin, const DrawingObjects& objects)
{
    HGDIOBJ oldPen = SelectObject(dc, objects.pen);
    HGDIOBJ oldBrush = SelectObject(dc, objects.brush);
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kBlue);
    draw(dc, objects);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    return Picture(dc, origin);
}

// Both calls on a fresh memory context and a fresh window context.
void ExpectSamePicture(const Case& c, HPEN pen, const DrawingObjects& shared)
{
    const DrawingObjects objects{pen ? pen : shared.pen, shared.brush, shared.source};
    for (bool window : {false, true}) {
        std::string pictures[2];
        const Draw* draws[2] = {&c.absurd, &c.modest};
        for (int i = 0; i < 2; ++i) {
            if (window) {
                WindowTarget target;
                pictures[i] = Drawn(*draws[i], target.dc, kOrigin, objects);
            } else {
                MemoryCanvas canvas(kSide, kSide);
                pictures[i] = Drawn(*draws[i], canvas.dc, POINT{}, objects);
            }
        }
        const char* where = window ? " (window context)" : " (memory context)";
        EXPECT_EQ(pictures[0], pictures[1]) << c.name << where;
        const bool anything = pictures[1].find_first_not_of(".\n") != std::string::npos;
        EXPECT_EQ(anything, c.visible) << c.name << where << ": the modest call should "
                                       << (c.visible ? "" : "not ") << "draw";
    }
}

class ExtentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        objects_.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
        objects_.brush = CreateSolidBrush(kRed);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                SetPixel(source_.dc, x, y, (x + 2 * y) % 3 == 0 ? kBlack : (x * y) % 5 == 0 ? kBlue : kRed);
        objects_.source = source_.dc;
    }
    void TearDown() override { DeleteObject(objects_.brush); }

    void Check(const std::vector<Case>& cases, HPEN pen = nullptr)
    {
        for (const Case& c : cases)
            ExpectSamePicture(c, pen, objects_);
    }

    MemoryCanvas source_{kSide, kSide};
    DrawingObjects objects_{};
};

Draw RectangleCall(int l, int t, int r, int b)
{
    return [=](HDC dc, const DrawingObjects&) { EXPECT_TRUE(Rectangle(dc, l, t, r, b)); };
}

Draw RoundRectCall(int l, int t, int r, int b, int w, int h)
{
    return [=](HDC dc, const DrawingObjects&) { EXPECT_TRUE(RoundRect(dc, l, t, r, b, w, h)); };
}

Draw LineCall(int x0, int y0, int x1, int y1)
{
    return [=](HDC dc, const DrawingObjects&) {
        MoveToEx(dc, x0, y0, nullptr);
        EXPECT_TRUE(LineTo(dc, x1, y1));
    };
}

Draw FillRectCall(int l, int t, int r, int b)
{
    return [=](HDC dc, const DrawingObjects& objects) {
        RECT rect{l, t, r, b};
        EXPECT_EQ(FillRect(dc, &rect, objects.brush), 1);
    };
}

Draw PatBltCall(int x, int y, int w, int h)
{
    return [=](HDC dc, const DrawingObjects&) { EXPECT_TRUE(PatBlt(dc, x, y, w, h, PATCOPY)); };
}

Draw BitBltCall(int x, int y, int w, int h, int sx, int sy, DWORD rop)
{
    return [=](HDC dc, const DrawingObjects& objects) { EXPECT_TRUE(BitBlt(dc, x, y, w, h, objects.source, sx, sy, rop)); };
}

Draw TextOutCall(int x, int y, UINT options, RECT rect)
{
    return [=](HDC dc, const DrawingObjects&) { EXPECT_TRUE(ExtTextOutW(dc, x, y, options, &rect, u"WXW", 3, nullptr)); };
}

Draw DrawTextCall(RECT rect, UINT format)
{
    return [=](HDC dc, const DrawingObjects&) {
        RECT r = rect;
        DrawTextW(dc, u"WWWW", -1, &r, format);
    };
}

Draw Nothing()
{
    return [](HDC, const DrawingObjects&) {};
}

constexpr int kBig = 100000000;

}  // namespace

TEST_F(ExtentsTest, RectanglesDrawOnlyTheirVisiblePart)
{
    Check({
        {"a hundred million rows each way", RectangleCall(0, -kBig, 10, kBig), RectangleCall(0, -5, 10, 25), true},
        {"the whole int range", RectangleCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX), RectangleCall(-5, -5, 25, 25), true},
        {"the whole range, edges given backwards", RectangleCall(INT_MAX, INT_MAX, INT_MIN, INT_MIN),
         RectangleCall(25, 25, -5, -5), true},
        {"left and bottom edges in view", RectangleCall(3, INT_MIN, INT_MAX, 12), RectangleCall(3, -20, 40, 12), true},
        {"all beyond the right edge", RectangleCall(INT_MAX - 4, 0, INT_MAX, 10), Nothing(), false},
        {"all above", RectangleCall(0, INT_MIN, 10, INT_MIN + 5), Nothing(), false},
        {"rounded, one corner in view", RoundRectCall(2, 2, INT_MAX, INT_MAX, 8, 8), RoundRectCall(2, 2, 40, 40, 8, 8),
         true},
        {"rounded, the far corner in view", RoundRectCall(INT_MIN, INT_MIN, 14, 13, 10, 6),
         RoundRectCall(-30, -30, 14, 13, 10, 6), true},
        {"rounded, corners the size of the range", RoundRectCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
         RoundRectCall(-1001, -1001, 1000, 1000, 2001, 2001), true},
        {"rounded, corners of INT_MIN", RoundRectCall(2, 2, 12, 12, INT_MIN, INT_MIN), RoundRectCall(2, 2, 12, 12, 10, 10),
         true},
        {"rounded, a hundred million rows", RoundRectCall(1, -kBig, 14, 10, 6, 6), RoundRectCall(1, -30, 14, 10, 6, 6),
         true},
    });
}

TEST_F(ExtentsTest, WidePensAndNoPenAtTheLimits)
{
    HPEN wide = CreatePen(PS_SOLID, 5, kBlack);
    Check({{"wide pen, left and bottom edges in view", RectangleCall(3, INT_MIN, INT_MAX, 12),
            RectangleCall(3, -20, 40, 12), true},
           {"wide pen, rounded corner in view", RoundRectCall(2, 2, INT_MAX, INT_MAX, 9, 7),
            RoundRectCall(2, 2, 50, 50, 9, 7), true},
           {"wide pen, the whole range", RectangleCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX), RectangleCall(-9, -9, 30, 30),
            true},
           {"wide pen, a line through the whole range", LineCall(3, INT_MIN, 3, INT_MAX), LineCall(3, -20, 3, 40), true},
           {"wide pen, a slanted line from far away", LineCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
            LineCall(-20, -20, 40, 40), true}},
          wide);
    DeleteObject(wide);
    HPEN huge = CreatePen(PS_SOLID, INT_MAX, kBlack);
    HPEN hundred = CreatePen(PS_SOLID, 100, kBlack);
    for (HPEN pen : {huge, hundred}) {
        MemoryCanvas canvas(kSide, kSide);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        EXPECT_TRUE(Rectangle(canvas.dc, 5, 5, 9, 9));
        MoveToEx(canvas.dc, 5, 5, nullptr);
        EXPECT_TRUE(LineTo(canvas.dc, 6, 6));
        EXPECT_EQ(Picture(canvas.dc, POINT{}).find_first_not_of("#\n"), std::string::npos)
            << (pen == huge ? "INT_MAX" : "100") << "-pixel pen covers the bitmap";
        SelectObject(canvas.dc, old);
    }
    DeleteObject(huge);
    DeleteObject(hundred);
    Check({{"no pen, the whole range", RectangleCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX), RectangleCall(-5, -5, 25, 25),
            true},
           {"no pen, right and bottom edges in view", RectangleCall(INT_MIN, INT_MIN, 9, 7), RectangleCall(-5, -5, 9, 7),
            true}},
          static_cast<HPEN>(GetStockObject(NULL_PEN)));
}

TEST_F(ExtentsTest, LinesWalkOnlyTheirVisibleSteps)
{
    Check({
        {"across the whole range", LineCall(INT_MIN, 5, INT_MAX, 5), LineCall(-10, 5, 30, 5), true},
        {"down the whole range", LineCall(7, INT_MIN, 7, INT_MAX), LineCall(7, -10, 7, 30), true},
        {"corner to corner", LineCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX), LineCall(-20, -20, 40, 40), true},
        {"corner to corner, backwards", LineCall(INT_MAX, INT_MAX, INT_MIN, INT_MIN), LineCall(40, 40, -20, -20), true},
        {"ending just inside", LineCall(INT_MIN, 4, 9, 4), LineCall(-5, 4, 9, 4), true},
        {"passing far above", LineCall(INT_MIN, INT_MIN, INT_MAX, INT_MIN), Nothing(), false},
    });
    HPEN dash = CreatePen(PS_DASH, 1, kBlack);
    // The dash pattern counts from the line's start: INT_MIN and -32 are a
    // whole number of 24-pixel periods apart.
    Check({{"dashed, from INT_MIN", LineCall(INT_MIN, 6, INT_MAX, 6), LineCall(-32, 6, 40, 6), true}}, dash);
    DeleteObject(dash);
}

TEST_F(ExtentsTest, FillsBlitsAndTextBoxesAtTheLimits)
{
    Check({
        {"FillRect, the whole range", FillRectCall(INT_MIN, INT_MIN, INT_MAX, INT_MAX), FillRectCall(-5, -5, 25, 25),
         true},
        {"FillRect, beyond the right edge", FillRectCall(INT_MAX - 1, 0, INT_MAX, 16), Nothing(), false},
        {"FillRect, left and top in view", FillRectCall(4, 6, INT_MAX, INT_MAX), FillRectCall(4, 6, 30, 30), true},
        {"PatBlt, two thousand million wide", PatBltCall(-1000000000, 2, 2000000000, 3), PatBltCall(-5, 2, 30, 3), true},
        {"PatBlt, its right edge beyond INT_MAX", PatBltCall(3, 1, INT_MAX, INT_MAX), PatBltCall(3, 1, 30, 30), true},
        {"PatBlt, starting at INT_MAX", PatBltCall(INT_MAX, 0, INT_MAX, 16), Nothing(), false},
        {"BitBlt, a copy two thousand million wide", BitBltCall(-1000000000, 0, 2000000000, 16, -1000000000, 0, SRCCOPY),
         BitBltCall(-5, 0, 30, 16, -5, 0, SRCCOPY), true},
        {"BitBlt, an operation two thousand million each way",
         BitBltCall(-1000000000, -1000000000, 2000000000, 2000000000, -1000000000, -1000000000, SRCINVERT),
         BitBltCall(-5, -5, 30, 30, -5, -5, SRCINVERT), true},
        {"BitBlt, from the far end of the source", BitBltCall(2, 2, 10, 10, INT_MAX - 3, 0, SRCCOPY), Nothing(), false},
        {"ExtTextOut, an opaque box of the whole range", TextOutCall(2, 2, ETO_OPAQUE, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
         TextOutCall(2, 2, ETO_OPAQUE, {-5, -5, 25, 25}), true},
        {"ExtTextOut, text at INT_MAX", TextOutCall(INT_MAX, INT_MAX, ETO_CLIPPED, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
         Nothing(), false},
        {"ExtTextOut, text near INT_MIN", TextOutCall(INT_MIN, 1, 0, {0, 0, 0, 0}), Nothing(), false},
        {"DrawText, centred in the whole range",
         DrawTextCall({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
         DrawTextCall({-1000, -1000, 999, 999}, DT_CENTER | DT_VCENTER | DT_SINGLELINE), true},
        {"DrawText, right and bottom of a box from INT_MIN",
         DrawTextCall({INT_MIN, INT_MIN, 10, 12}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE),
         DrawTextCall({-100, -100, 10, 12}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE), true},
        {"DrawText, wrapped in a box to INT_MAX", DrawTextCall({1, 1, INT_MAX, INT_MAX}, DT_WORDBREAK),
         DrawTextCall({1, 1, 300, 300}, DT_WORDBREAK), true},
    });
}

// The walk computes each step's pixel directly; it must agree with the
// step-by-step walk (kept here as the model) for every slope, direction,
// pen width and dash phase, for lines that start and end outside the
// bitmap as well as inside it.
TEST(LineWalkTest, AgreesWithTheStepByStepWalk)
{
    auto model = [](MemoryCanvas& canvas, POINT a, POINT b, int width, bool dashed) {
        int x = a.x, y = a.y, dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
        int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int steps = std::max(dx, dy), error = (dx > dy ? dx : -dy) / 2;
        for (int i = 0; i < steps; ++i) {
            if (width > 1) {
                RECT square{x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width};
                FillRect(canvas.dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            } else {
                SetPixel(canvas.dc, x, y, !dashed || i % 24 < 18 ? kBlack : kBlue);
            }
            int e = error;
            if (e > -dx) {
                error -= dy;
                x += sx;
            }
            if (e < dy) {
                error += dx;
                y += sy;
            }
        }
    };
    const POINT points[] = {{3, 4}, {12, 7}, {-9, 2}, {5, -13}, {20, 30}, {-25, -6}, {15, 15}, {8, 40}, {0, 0}, {33, -1}};
    struct Pen {
        int style, width;
    };
    for (Pen pen : {Pen{PS_SOLID, 1}, Pen{PS_DASH, 1}, Pen{PS_SOLID, 3}, Pen{PS_SOLID, 4}}) {
        HPEN handle = CreatePen(pen.style, pen.width, kBlack);
        for (POINT a : points)
            for (POINT b : points) {
                MemoryCanvas expected(kSide, kSide), actual(kSide, kSide);
                model(expected, a, b, pen.width, pen.style == PS_DASH);
                HGDIOBJ old = SelectObject(actual.dc, handle);
                SetBkColor(actual.dc, kBlue);
                MoveToEx(actual.dc, a.x, a.y, nullptr);
                LineTo(actual.dc, b.x, b.y);
                SelectObject(actual.dc, old);
                ASSERT_EQ(Picture(actual.dc, POINT{}), Picture(expected.dc, POINT{}))
                    << "width " << pen.width << (pen.style == PS_DASH ? " dashed" : "") << " from " << a.x << ","
                    << a.y << " to " << b.x << "," << b.y;
            }
        DeleteObject(handle);
    }
}
