#include "ddraw/surface_loss.h"

#include <ce/ddraw.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kMagenta565 = 0xF81F;
constexpr uint16_t kGreen565 = 0x07E0;
constexpr uint16_t kRed565 = 0xF800;

class DirectDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK); }
    void TearDown() override
    {
        for (IDirectDrawSurface* s : surfaces)
            s->Release();
        dd->Release();
    }

    IDirectDrawSurface* Make(int width, int height, DWORD extraFlags = 0, DWORD key = 0)
    {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | extraFlags;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddckCKSrcBlt = DDCOLORKEY{key, key};
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        surfaces.push_back(surface);
        return surface;
    }

    static void Fill(IDirectDrawSurface* s, RECT* r, DWORD pixel)
    {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = pixel;
        ASSERT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }

    static uint16_t At(IDirectDrawSurface* s, int x, int y)
    {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        uint16_t value;
        std::memcpy(&value, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        s->Unlock(nullptr);
        return value;
    }

    IDirectDraw* dd = nullptr;
    std::vector<IDirectDrawSurface*> surfaces;
};

TEST_F(DirectDrawTest, OffscreenSurfaceSizes)
{
    struct Row {
        DWORD width, height;
        HRESULT result;
    } rows[] = {{16384, 1, DD_OK}, {1, 16384, DD_OK}, {16385, 1, DDERR_INVALIDPARAMS},
                {1, 16385, DDERR_INVALIDPARAMS}, {0, 5, DDERR_INVALIDPARAMS}, {5, 0, DDERR_INVALIDPARAMS}};
    for (const Row& row : rows) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = row.width;
        desc.dwHeight = row.height;
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), row.result) << row.width << " x " << row.height;
        EXPECT_EQ(surface != nullptr, row.result == DD_OK) << row.width << " x " << row.height;
        if (surface)
            surface->Release();
    }
}

}  // namespace

TEST(DirectDrawLayoutTest, RecordsHaveThePlatformSizes)
{
    EXPECT_EQ(sizeof(DDBLTFX), 28u);
    EXPECT_EQ(sizeof(DDALPHABLTFX), 12u);
    EXPECT_EQ(sizeof(DDPIXELFORMAT), 32u);
    EXPECT_EQ(sizeof(DDCOLORKEY), 8u);
}

TEST_F(DirectDrawTest, SurfaceDescribesPitchAndFormat)
{
    IDirectDrawSurface* s = Make(5, 3);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 5u);
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_GE(desc.lPitch, 10);
    EXPECT_EQ(desc.lPitch % 4, 0);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, 0x001Fu);
    desc.dwSize = 4;
    EXPECT_EQ(s->GetSurfaceDesc(&desc), DDERR_INVALIDPARAMS);
}

TEST_F(DirectDrawTest, LockReadsBackWhatGdiWrote)
{
    IDirectDrawSurface* s = Make(8, 8);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, 0, nullptr), DDERR_SURFACEBUSY) << "GetDC locks the surface";
    SetPixel(dc, 0, 0, RGB(255, 0, 255));
    SetPixel(dc, 3, 2, RGB(255, 0, 0));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    uint32_t first;
    std::memcpy(&first, desc.lpSurface, 4);
    EXPECT_EQ(first & 0xFFFF, kMagenta565);
    DDSURFACEDESC again{};
    again.dwSize = sizeof again;
    EXPECT_EQ(s->Lock(nullptr, &again, 0, nullptr), DDERR_SURFACEBUSY);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(At(s, 3, 2), kRed565);
}

TEST_F(DirectDrawTest, ColourFillTakesARawPixel)
{
    IDirectDrawSurface* s = Make(6, 4);
    Fill(s, nullptr, kGreen565);
    RECT part{1, 1, 3, 2};
    Fill(s, &part, 0x001F);
    EXPECT_EQ(At(s, 0, 0), kGreen565);
    EXPECT_EQ(At(s, 2, 1), 0x001F);
    EXPECT_EQ(At(s, 3, 1), kGreen565) << "right edge excluded";
    HDC dc = nullptr;
    s->GetDC(&dc);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    s->ReleaseDC(dc);
}

TEST_F(DirectDrawTest, ColourKeyedBltLeavesMagentaTransparent)
{
    IDirectDrawSurface* strip = Make(6, 2, DDSD_CKSRCBLT, kMagenta565);
    IDirectDrawSurface* back = Make(6, 2);
    Fill(strip, nullptr, kMagenta565);
    RECT middle{2, 0, 4, 2};
    Fill(strip, &middle, kRed565);
    Fill(back, nullptr, kGreen565);
    ASSERT_EQ(back->Blt(nullptr, strip, nullptr, DDBLT_KEYSRC, nullptr), DD_OK);
    const uint16_t expected[6] = {kGreen565, kGreen565, kRed565, kRed565, kGreen565, kGreen565};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(At(back, x, 1), expected[x]) << "column " << x;
    Fill(back, nullptr, kGreen565);
    ASSERT_EQ(back->Blt(nullptr, strip, nullptr, 0, nullptr), DD_OK);
    EXPECT_EQ(At(back, 0, 0), kMagenta565) << "without DDBLT_KEYSRC the key colour is copied";
}

TEST_F(DirectDrawTest, KeySetAfterCreationAndRopCopyWithRectangles)
{
    IDirectDrawSurface* src = Make(4, 4);
    IDirectDrawSurface* dst = Make(8, 8);
    Fill(src, nullptr, kRed565);
    RECT corner{0, 0, 1, 1};
    Fill(src, &corner, 0x1234);
    DDCOLORKEY key{0x1234, 0x1234};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwROP = SRCCOPY;
    RECT to{4, 4, 6, 6}, from{0, 0, 2, 2};
    ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_ROP, &fx), DD_OK);
    EXPECT_EQ(At(dst, 4, 4), 0x1234);
    EXPECT_EQ(At(dst, 5, 5), kRed565);
    EXPECT_EQ(At(dst, 6, 6), 0);
    RECT big{0, 0, 8, 8};
    ASSERT_EQ(dst->Blt(&big, src, nullptr, 0, nullptr), DD_OK) << "stretch 4x4 to 8x8";
    EXPECT_EQ(At(dst, 1, 1), 0x1234);
    EXPECT_EQ(At(dst, 2, 2), kRed565);
    RECT outside{6, 6, 10, 10};
    EXPECT_EQ(dst->Blt(&outside, src, nullptr, 0, nullptr), DDERR_INVALIDRECT);
}

TEST_F(DirectDrawTest, AlphaBltBlendsTheSnapshotOverTheTint)
{
    IDirectDrawSurface* panel = Make(4, 4);
    IDirectDrawSurface* snapshot = Make(4, 4);
    Fill(panel, nullptr, 0x72A6);    // the tint
    Fill(snapshot, nullptr, 0xFFFF);  // a white screen
    DDALPHABLTFX fx{};
    fx.dwSize = 12;
    fx.ddargbScaleFactors = DDARGB{0, 0, 0, 112};
    RECT r{0, 0, 4, 2};
    ASSERT_EQ(panel->AlphaBlt(&r, snapshot, &r, 0, &fx), DD_OK);
    // Channels widened (0x72A6: r 14 -> 115, g 21 -> 85, b 6 -> 49), blended
    // with white at 112/255, narrowed again.
    auto blend = [](int d, int bits) {
        int v = (255 * 112 + 127) / 255 + (d * 143 + 127) / 255;
        return v >> (8 - bits);
    };
    uint16_t expected = static_cast<uint16_t>((blend(115, 5) << 11) | (blend(85, 6) << 5) | blend(49, 5));
    EXPECT_EQ(At(panel, 1, 1), expected);
    EXPECT_EQ(At(panel, 1, 3), 0x72A6) << "outside the rectangle";
}

TEST_F(DirectDrawTest, LostSurfacesFailUntilRestored)
{
    IDirectDrawSurface* a = Make(4, 4);
    IDirectDrawSurface* b = Make(4, 4);
    EXPECT_EQ(a->Restore(), DD_OK) << "restoring a surface that is not lost";
    ce::LoseDirectDrawSurfaces();
    EXPECT_EQ(a->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, 0, nullptr), DDERR_SURFACELOST);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(a->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
    HDC dc = nullptr;
    EXPECT_EQ(a->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(a->Restore(), DD_OK);
    EXPECT_EQ(a->IsLost(), DD_OK);
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, 0, nullptr), DDERR_SURFACELOST) << "the source is still lost";
    EXPECT_EQ(b->Restore(), DD_OK);
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, 0, nullptr), DD_OK);
}

TEST_F(DirectDrawTest, PrimarySurfaceNeedsAClipperWindow)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
    surfaces.push_back(primary);
    IDirectDrawSurface* back = Make(4, 4);
    EXPECT_EQ(primary->Blt(nullptr, back, nullptr, 0, nullptr), DDERR_NOCLIPLIST);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    clipper->Release();
    IDirectDrawClipper* got = nullptr;
    ASSERT_EQ(primary->GetClipper(&got), DD_OK);
    EXPECT_EQ(got, clipper);
    got->Release();
}
