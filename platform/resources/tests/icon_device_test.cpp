// Icons loaded on a running device take the size the device's screen asks
// for. The program is built twice, for a 240 and a 480 pixel wide screen.
#include "user/tests/device_fixture.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ce::test::InProcessDevice;

// The extent of the pixels that differ from the background, the colour of
// the top left pixel.
RECT DrawnExtent(HDC dc, int size)
{
    const COLORREF background = GetPixel(dc, 0, 0);
    RECT extent{size, size, 0, 0};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (GetPixel(dc, x, y) != background) {
                extent.left = std::min<LONG>(extent.left, x);
                extent.top = std::min<LONG>(extent.top, y);
                extent.right = std::max<LONG>(extent.right, x + 1);
                extent.bottom = std::max<LONG>(extent.bottom, y + 1);
            }
    return extent;
}

TEST(IconDeviceTest, LoadIconTakesTheSizeOfTheScreen)
{
    const int expected = 32 * std::min(InProcessDevice::kWidth, InProcessDevice::kHeight) / 240;
    // The program's icon has images of 16, 32 (green) and 48 (blue) pixels:
    // a wanted 32 is taken as it is, a wanted 64 from the widest, scaled.
    const COLORREF image = expected == 32 ? RGB(0, 255, 0) : RGB(0, 0, 255);
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), expected);
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102));
    ASSERT_NE(icon, nullptr);
    const int canvas = 2 * expected;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(canvas, canvas, 1, 16, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, canvas, canvas};
    HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ASSERT_TRUE(DrawIconEx(dc, 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
    RECT drawn = DrawnExtent(dc, canvas);
    EXPECT_EQ(drawn.left, 4);
    EXPECT_EQ(drawn.top, 4);
    EXPECT_EQ(drawn.right - drawn.left, expected) << "screen " << InProcessDevice::kWidth;
    EXPECT_EQ(drawn.bottom - drawn.top, expected) << "screen " << InProcessDevice::kWidth;
    EXPECT_EQ(GetPixel(dc, 4 + expected / 2, 4 + expected / 2), image) << "screen " << InProcessDevice::kWidth;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
}

}  // namespace
