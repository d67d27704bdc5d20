// The primary surface on the device: a blit lands in the clipper's window as
// far as it shows, frames closer together than the screen's refresh reach it
// merged, and rotation loses every surface until it is restored.
#include "user/tests/device_fixture.h"

#include "user/window_pixels.h"

#include <ce/ddraw.h>

#include <thread>

namespace ce::test {
namespace {

constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kGreen565 = 0x07E0;

class PrimarySurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        window_ = CreateLogWindow(20, 60, 100, 80);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd_->CreateSurface(&desc, &primary_, nullptr), DD_OK);
        ASSERT_EQ(dd_->CreateClipper(0, &clipper_, nullptr), DD_OK);
        ASSERT_EQ(clipper_->SetHWnd(0, window_), DD_OK);
        ASSERT_EQ(primary_->SetClipper(clipper_), DD_OK);
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = desc.dwHeight = 240;
        ASSERT_EQ(dd_->CreateSurface(&desc, &source_, nullptr), DD_OK);
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = kRed565;
        ASSERT_EQ(source_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        Settle();
    }
    void TearDown() override
    {
        source_->Release();
        primary_->Release();
        clipper_->Release();
        dd_->Release();
        if (cover_)
            DestroyWindow(cover_);
        DestroyWindow(window_);
        Settle();
        MessageLog::Instance().Clear();
    }
    static void Settle()
    {
        CeWaitIdle();
        MessageLog::Instance().Pump();
        MessageLog::Instance().Take();
    }
    // Blits the red source over the screen square (0, 0)-(200, 200).
    HRESULT BlitRed()
    {
        RECT area{0, 0, 200, 200};
        return primary_->Blt(&area, source_, &area, 0, nullptr);
    }
    void FillSource(uint16_t pixel)
    {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = pixel;
        ASSERT_EQ(source_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }
    static uint16_t Pixel(int x, int y)
    {
        int width = 0;
        const WORD* screen = CeScreenPixels(&width, nullptr);
        return screen[y * width + x];
    }

    IDirectDraw* dd_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* source_ = nullptr;
    IDirectDrawClipper* clipper_ = nullptr;
    HWND window_ = nullptr;
    HWND cover_ = nullptr;
};

TEST_F(PrimarySurfaceTest, ABlitLandsInTheClippersWindowOnly)
{
    ASSERT_EQ(BlitRed(), DD_OK);
    CeWaitIdle();
    struct Row {
        int x, y;
        bool red;
    } rows[] = {{20, 60, true}, {119, 139, true}, {70, 100, true}, {19, 70, false},
                {120, 70, false}, {70, 59, false}, {70, 140, false}, {150, 150, false}};
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, row.y) == kRed565, row.red) << "at " << row.x << "," << row.y;
}

// The blit writes the window's own buffer; the compositor keeps what covers
// the window on top, so covered pixels stay hidden until uncovered.
TEST_F(PrimarySurfaceTest, ACoveringTopmostWindowStaysOnTop)
{
    cover_ = CreateLogWindow(70, 60, 100, 80, WS_EX_TOPMOST);
    Settle();
    auto pixels = GetWindowPixels(cover_);
    ASSERT_TRUE(pixels);
    auto* bits = static_cast<uint16_t*>(pixels->buffer.bits);
    std::fill(bits, bits + pixels->buffer.width * pixels->buffer.height, kGreen565);
    pixels->onDamage({0, 0, pixels->buffer.width, pixels->buffer.height});
    ASSERT_EQ(BlitRed(), DD_OK);
    CeWaitIdle();
    EXPECT_EQ(Pixel(30, 70), kRed565);
    EXPECT_EQ(Pixel(80, 70), kGreen565);
    EXPECT_EQ(Pixel(119, 139), kGreen565);
}

// On the manual clock no time passes between the two blits: the second
// frame's report is held back, and goes out ahead of the next request.
TEST_F(PrimarySurfaceTest, FramesWithinARefreshShowTheLastAfterTheNextRequest)
{
    ASSERT_EQ(BlitRed(), DD_OK);
    CeWaitIdle();
    ASSERT_EQ(Pixel(30, 70), kRed565);
    FillSource(kGreen565);
    ASSERT_EQ(BlitRed(), DD_OK);
    FillSource(kRed565);
    ASSERT_EQ(BlitRed(), DD_OK);
    FillSource(kGreen565);
    ASSERT_EQ(BlitRed(), DD_OK);
    CeWaitIdle();
    EXPECT_EQ(Pixel(30, 70), kGreen565);
    EXPECT_EQ(Pixel(119, 139), kGreen565);
}

// A frame held back reaches the screen on its own once the refresh period
// has passed in real time, with no further request from this process.
TEST_F(PrimarySurfaceTest, AHeldFrameReachesTheScreenWithoutARequest)
{
    ASSERT_EQ(BlitRed(), DD_OK);
    CeWaitIdle();
    FillSource(kGreen565);
    ASSERT_EQ(BlitRed(), DD_OK);
    while (Pixel(30, 70) != kGreen565)
        std::this_thread::yield();
    // The server may still be composing the rest of the frame.
    CeWaitIdle();
    EXPECT_EQ(Pixel(119, 139), kGreen565);
}

TEST_F(PrimarySurfaceTest, RotationLosesEverySurfaceUntilRestored)
{
    ASSERT_TRUE(CeSetOrientation(90));
    Settle();
    EXPECT_EQ(BlitRed(), DDERR_SURFACELOST);
    EXPECT_EQ(primary_->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(source_->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary_->Restore(), DD_OK);
    EXPECT_EQ(source_->Restore(), DD_OK);
    EXPECT_EQ(primary_->IsLost(), DD_OK);
    EXPECT_EQ(BlitRed(), DD_OK);
    ASSERT_TRUE(CeSetOrientation(0));
    Settle();
    EXPECT_EQ(BlitRed(), DDERR_SURFACELOST);
    primary_->Restore();
    source_->Restore();
}

}  // namespace
}  // namespace ce::test
