#include "gdi_test_support.h"

#include <vector>

using namespace ce::test;

namespace {

void Paint(const MemoryCanvas& canvas, RECT r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(canvas.dc, &r, brush);
    DeleteObject(brush);
}

// The documented blend on a 565 pixel: each channel widened to eight bits by
// repeating its top bits, round(s*a/255) + round(d*(255-a)/255), narrowed
// again by dropping the low bits, then read back widened.
COLORREF Blend565(COLORREF src, COLORREF dst, int alpha)
{
    const int bits[3] = {5, 6, 5};
    COLORREF result = 0;
    for (int c = 0; c < 3; ++c) {
        auto widen = [&](COLORREF colour) {
            int v = static_cast<int>((colour >> (8 * c)) & 0xFF) >> (8 - bits[c]);
            return (v << (8 - bits[c])) | (v >> (2 * bits[c] - 8));
        };
        int s = widen(src), d = widen(dst);
        int v = (s * alpha + 127) / 255 + (d * (255 - alpha) + 127) / 255;
        v >>= 8 - bits[c];
        v = (v << (8 - bits[c])) | (v >> (2 * bits[c] - 8));
        result |= static_cast<COLORREF>(v) << (8 * c);
    }
    return result;
}

}  // namespace

TEST(BitBltTest, CopiesOnlyWhatLiesInsideBothBitmaps)
{
    MemoryCanvas src(4, 4), dst(10, 10);
    Paint(src, RECT{0, 0, 4, 4}, kRed);
    EXPECT_TRUE(BitBlt(dst.dc, 8, 8, 4, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -2, 0, SRCCOPY));
    EXPECT_EQ(dst.Row(9, 0, 10, kRed), "........##");
    EXPECT_EQ(dst.Row(0, 0, 10, kRed), "..##......");
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, reinterpret_cast<HDC>(0x999), 0, 0, SRCCOPY));
    EXPECT_TRUE(PatBlt(dst.dc, 0, 5, 10, 1, BLACKNESS));
    EXPECT_EQ(dst.Row(5, 0, 10, kBlack), "##########");
}

TEST(BitBltTest, RasterOperationsCombineSourcePatternAndDestination)
{
    const COLORREF d = RGB(0x0F, 0xF0, 0x33), s = RGB(0x55, 0xAA, 0xF0), p = RGB(0x12, 0x34, 0x56);
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const std::vector<Case> cases = {
        {"SRCCOPY", SRCCOPY, s},          {"SRCPAINT", SRCPAINT, s | d},   {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},  {"PATCOPY", PATCOPY, p},         {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF}, {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        MemoryCanvas src(2, 2, 32), dst(2, 2, 32);
        Paint(src, RECT{0, 0, 2, 2}, s);
        Paint(dst, RECT{0, 0, 2, 2}, d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dst.dc, brush);
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 2, src.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.At(0, 1), c.expected) << c.name;
        EXPECT_EQ(dst.At(1, 1), d) << c.name << " outside the blit";
        SelectObject(dst.dc, old);
        DeleteObject(brush);
    }
}

TEST(StretchBltTest, NearestPixelScaling)
{
    MemoryCanvas src(2, 2), dst(4, 4);
    SetPixel(src.dc, 0, 0, kRed);
    SetPixel(src.dc, 1, 0, kBlue);
    SetPixel(src.dc, 0, 1, kBlack);
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.Row(0, 0, 4, kRed), "##..");
    EXPECT_EQ(dst.Row(1, 0, 4, kBlue), "..##");
    EXPECT_EQ(dst.Row(2, 0, 4, kBlack), "##..");
    EXPECT_EQ(dst.Row(3, 0, 4, kWhite), "..##");
}

TEST(BitBltTest, MonochromeSourceTakesTextAndBackgroundColours)
{
    const BYTE bits[2] = {0xF0, 0x00};
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    MemoryCanvas dst(8, 1);
    SetTextColor(dst.dc, kRed);
    SetBkColor(dst.dc, kBlue);
    BitBlt(dst.dc, 0, 0, 8, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Row(0, 0, 8, kBlue), "####....");
    EXPECT_EQ(dst.Row(0, 0, 8, kRed), "....####");
    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST(AlphaBlendTest, ConstantAlphaRoundsToNearest)
{
    const COLORREF src = RGB(200, 100, 40), dst = RGB(30, 220, 160);
    for (int alpha : {100, 255, 0}) {
        MemoryCanvas from(4, 4), to(8, 8);
        Paint(from, RECT{0, 0, 4, 4}, src);
        Paint(to, RECT{0, 0, 8, 8}, dst);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        EXPECT_TRUE(AlphaBlend(to.dc, 2, 2, 4, 4, from.dc, 0, 0, 4, 4, blend)) << alpha;
        EXPECT_EQ(to.At(3, 3), Blend565(src, dst, alpha)) << "alpha " << alpha;
        EXPECT_EQ(to.At(1, 1), to.At(6, 6)) << "outside, alpha " << alpha;
    }
}

TEST(AlphaBlendTest, StretchesTheSourceOverTheDestination)
{
    MemoryCanvas from(1, 1), to(8, 4);
    Paint(from, RECT{0, 0, 1, 1}, kBlack);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 100, 0};
    AlphaBlend(to.dc, 0, 1, 8, 2, from.dc, 0, 0, 1, 1, blend);
    COLORREF darkened = Blend565(kBlack, kWhite, 100);
    EXPECT_EQ(to.Row(1, 0, 8, darkened), "########");
    EXPECT_EQ(to.Row(3, 0, 8, kWhite), "########");
}
