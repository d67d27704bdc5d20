#include "gdi_test_support.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace ce::test;

namespace {

struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive; -1 when no ink
};

// Where anything but white was drawn within the canvas.
Ink InkOf(const MemoryCanvas& canvas, int width, int height)
{
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (canvas.At(x, y) == kWhite)
                continue;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            if (x > ink.right)
                ink.right = x;
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

HFONT MakeFont(int height, int weight, const char16_t* face = u"")
{
    LOGFONTW logical{};
    logical.lfHeight = height;
    logical.lfWeight = weight;
    logical.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        logical.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logical);
}

class TextCanvas : public MemoryCanvas {
public:
    TextCanvas(int width, int height, int fontHeight = -13, int weight = FW_BOLD) : MemoryCanvas(width, height)
    {
        font = MakeFont(fontHeight, weight);
        old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    HFONT font;
    HGDIOBJ old;
};

}  // namespace

TEST(DrawTextTest, CalcRectMeasuresWithoutDrawing)
{
    TextCanvas canvas(200, 60);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"Loading...", 10, &extent));
    RECT r{10, 5, 200, 60};
    int height = DrawTextW(canvas.dc, u"Loading...", -1, &r, DT_CALCRECT | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 10 + extent.cx);
    EXPECT_EQ(r.bottom, 5 + extent.cy);
    EXPECT_EQ(InkOf(canvas, 200, 60).left, -1);
    RECT two{0, 0, 200, 60};
    EXPECT_EQ(DrawTextW(canvas.dc, u"A\nBB", -1, &two, DT_CALCRECT), 2 * extent.cy);
}

TEST(DrawTextTest, HorizontalPlacementFollowsTheFlags)
{
    struct Case {
        const char* name;
        UINT format;
    };
    const RECT box{20, 10, 180, 40};
    for (const Case& c : std::vector<Case>{{"left", DT_LEFT}, {"centre", DT_CENTER}, {"right", DT_RIGHT}}) {
        TextCanvas canvas(200, 50);
        RECT r = box;
        DrawTextW(canvas.dc, u"Title", -1, &r, c.format | DT_SINGLELINE);
        Ink ink = InkOf(canvas, 200, 50);
        ASSERT_GE(ink.left, 0) << c.name;
        if (c.format == DT_LEFT) {
            EXPECT_GE(ink.left, box.left) << c.name;
            EXPECT_LE(ink.left, box.left + 2) << c.name;
        } else if (c.format == DT_RIGHT) {
            EXPECT_LE(ink.right, box.right - 1) << c.name;
            EXPECT_GE(ink.right, box.right - 4) << c.name;
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.left + box.right) / 2.0, 2.0) << c.name;
        }
    }
}

TEST(DrawTextTest, VerticalCentringNeedsSingleLine)
{
    const RECT box{0, 0, 200, 60};
    TextCanvas single(200, 60), multi(200, 60);
    RECT r1 = box, r2 = box;
    DrawTextW(single.dc, u"Mx", -1, &r1, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawTextW(multi.dc, u"Mx", -1, &r2, DT_CENTER | DT_VCENTER);
    Ink centred = InkOf(single, 200, 60), top = InkOf(multi, 200, 60);
    EXPECT_GT(centred.top, 15);
    EXPECT_LT(top.top, 6);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 30.0, 4.0);
}

TEST(DrawTextTest, EndEllipsisKeepsTheTextInsideTheBox)
{
    const RECT box{5, 5, 85, 30};
    const char16_t* text = u"A caption far too long to fit in the box";
    TextCanvas cut(120, 40), clipped(120, 40);
    RECT r1 = box, r2 = box;
    DrawTextW(cut.dc, text, -1, &r1, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    DrawTextW(clipped.dc, text, -1, &r2, DT_LEFT | DT_SINGLELINE);
    Ink withEllipsis = InkOf(cut, 120, 40), withoutEllipsis = InkOf(clipped, 120, 40);
    EXPECT_GE(withEllipsis.left, box.left);
    EXPECT_LE(withEllipsis.right, box.right - 1);
    EXPECT_GT(withEllipsis.right, box.right - 12);
    EXPECT_LE(withoutEllipsis.right, box.right - 1) << "text is clipped to the box";
    // The last columns inked are the three dots: low, on the baseline.
    int dotsTop = -1;
    for (int y = 0; y < 40 && dotsTop < 0; ++y)
        if (cut.At(withEllipsis.right, y) != kWhite)
            dotsTop = y;
    EXPECT_GT(dotsTop, withEllipsis.top + 5);
}

TEST(DrawTextTest, PrefixAmpersandIsHiddenUnlessNoPrefix)
{
    TextCanvas canvas(200, 40);
    RECT a{0, 0, 200, 40}, b{0, 0, 200, 40}, c{0, 0, 200, 40};
    DrawTextW(canvas.dc, u"&Save", -1, &a, DT_CALCRECT);
    DrawTextW(canvas.dc, u"Save", -1, &b, DT_CALCRECT);
    DrawTextW(canvas.dc, u"&Save", -1, &c, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(a.right, b.right);
    EXPECT_GT(c.right, b.right);
}

TEST(DrawTextTest, LineBreaksStackLines)
{
    TextCanvas canvas(200, 60);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    RECT r{0, 0, 200, 60};
    DrawTextW(canvas.dc, u"A\r\nB", -1, &r, DT_LEFT);
    Ink ink = InkOf(canvas, 200, 60);
    EXPECT_GE(ink.bottom, tm.tmHeight);
    EXPECT_LT(ink.top, tm.tmHeight);
}

TEST(TextTest, OpaqueModeFillsTheCellBackground)
{
    TextCanvas canvas(100, 30);
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, kBlue);
    EXPECT_TRUE(ExtTextOutW(canvas.dc, 10, 5, 0, nullptr, u"ii", 2, nullptr));
    SIZE extent{};
    GetTextExtentPoint32W(canvas.dc, u"ii", 2, &extent);
    EXPECT_EQ(canvas.At(10, 5), kBlue);
    EXPECT_EQ(canvas.At(10 + extent.cx - 1, 5 + extent.cy - 1), kBlue);
    EXPECT_EQ(canvas.At(10 + extent.cx, 5), kWhite);
    EXPECT_EQ(canvas.At(9, 5), kWhite);
}

TEST(FontTest, WeightHeightAndFallback)
{
    TextCanvas bold(10, 10, -13, FW_BOLD), regular(10, 10, -13, FW_NORMAL);
    SIZE b{}, r{};
    GetTextExtentPoint32W(bold.dc, u"Wide words", 10, &b);
    GetTextExtentPoint32W(regular.dc, u"Wide words", 10, &r);
    EXPECT_GT(b.cx, r.cx);
    EXPECT_GT(b.cy, 13);
    HFONT fallback = MakeFont(-13, FW_NORMAL, u"No Such Face");
    ASSERT_NE(fallback, nullptr);
    HGDIOBJ old = SelectObject(regular.dc, fallback);
    SIZE f{};
    GetTextExtentPoint32W(regular.dc, u"Wide words", 10, &f);
    EXPECT_EQ(f.cx, r.cx);
    SelectObject(regular.dc, old);
    DeleteObject(fallback);
    HFONT cell = MakeFont(20, FW_NORMAL);
    old = SelectObject(regular.dc, cell);
    TEXTMETRICW tm{};
    GetTextMetricsW(regular.dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    SelectObject(regular.dc, old);
    DeleteObject(cell);
}

// A program's face name that fills all LF_FACESIZE characters without a
// terminator comes back from GetObjectW terminated within them; a shorter
// one comes back whole.
TEST(FontTest, GetObjectTerminatesTheFaceName)
{
    struct Row {
        const char* name;
        size_t length;  // characters of 'A' given, no terminator when LF_FACESIZE
        size_t kept;
    } rows[] = {{"full, unterminated", LF_FACESIZE, LF_FACESIZE - 1},
                {"one short", LF_FACESIZE - 1, LF_FACESIZE - 1},
                {"short", 5, 5}};
    for (const Row& row : rows) {
        LOGFONTW given{};
        given.lfHeight = -12;
        for (size_t i = 0; i < row.length; ++i)
            given.lfFaceName[i] = u'A';
        HFONT font = CreateFontIndirectW(&given);
        ASSERT_NE(font, nullptr) << row.name;
        LOGFONTW back;
        std::fill(std::begin(back.lfFaceName), std::end(back.lfFaceName), u'Z');
        EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back)) << row.name;
        const WCHAR* end = std::find(std::begin(back.lfFaceName), std::end(back.lfFaceName), u'\0');
        ASSERT_NE(end, std::end(back.lfFaceName)) << row.name << ": no terminator within " << LF_FACESIZE;
        EXPECT_EQ(static_cast<size_t>(end - back.lfFaceName), row.kept) << row.name;
        EXPECT_EQ(std::u16string(back.lfFaceName, row.kept), std::u16string(row.kept, u'A')) << row.name;
        EXPECT_EQ(back.lfHeight, -12) << row.name;
        DeleteObject(font);
    }
}

namespace {

// Anti-aliased edges on a 16-bit surface blend exactly as on a 32-bit one
// and are then cut to 565: on a white ground (exact in both formats) every
// pixel of the 16-bit drawing is the 32-bit drawing's colour in 565.
std::vector<COLORREF> DrawnPixels(int bits, COLORREF ink, int width, int height)
{
    MemoryCanvas canvas(width, height, bits);
    HFONT font = MakeFont(-20, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, ink);
    RECT box{0, 0, width, height};
    DrawTextW(canvas.dc, u"Wag&s", -1, &box, DT_NOPREFIX);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
    std::vector<COLORREF> drawn;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            drawn.push_back(canvas.At(x, y));
    return drawn;
}

// The colours come in turn, more of them than a thread keeps blend tables
// for, and some come back after others have been drawn.
TEST(TextTest, AntiAliasedEdgesOn16BitsBlendAsOn32Bits)
{
    constexpr int kWidth = 80, kHeight = 30;
    const COLORREF inks[] = {RGB(200, 40, 90), RGB(0, 0, 0),     RGB(12, 250, 7),  RGB(0, 0, 255),
                             RGB(255, 128, 0), RGB(90, 90, 200), RGB(200, 40, 90), RGB(0, 0, 0)};
    for (COLORREF ink : inks) {
        const std::vector<COLORREF> narrow = DrawnPixels(16, ink, kWidth, kHeight);
        const std::vector<COLORREF> wide = DrawnPixels(32, ink, kWidth, kHeight);
        int partial = 0;
        for (size_t i = 0; i < narrow.size(); ++i) {
            // A channel cut to 5 or 6 bits and widened again, as GetPixel reads it.
            auto five = [](BYTE v) { return static_cast<BYTE>(v >> 3 << 3 | v >> 5); };
            auto six = [](BYTE v) { return static_cast<BYTE>(v >> 2 << 2 | v >> 6); };
            const COLORREF cut = RGB(five(GetRValue(wide[i])), six(GetGValue(wide[i])), five(GetBValue(wide[i])));
            ASSERT_EQ(narrow[i], cut) << "ink 0x" << std::hex << ink << std::dec << ", pixel " << i % kWidth << ","
                                      << i / kWidth;
            partial += wide[i] != kWhite && wide[i] != ink;
        }
        EXPECT_GT(partial, 0) << "ink 0x" << std::hex << ink << ": no edge pixel was blended";
    }
}

}  // namespace
