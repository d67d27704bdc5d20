// Image lists: counts and growth, the pixels each kind of drawing leaves,
// and copies that outlive what the program handed in.
#include "gdi/tests/gdi_test_support.h"

#include <ce/commctrl.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using ce::test::kBlack;
using ce::test::kBlue;
using ce::test::kRed;
using ce::test::kWhite;
using ce::test::MemoryCanvas;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kSize = 4;

struct ListDeleter {
    void operator()(_IMAGELIST* list) const { ImageList_Destroy(list); }
};
using List = std::unique_ptr<_IMAGELIST, ListDeleter>;

List MakeList(UINT flags, int initial = 1, int grow = 1) { return List(ImageList_Create(kSize, kSize, flags, initial, grow)); }

// A strip of images side by side, each filled with its colour; the pixel at
// (1, 1) of each image is `spot` when given.
struct Strip {
    explicit Strip(std::initializer_list<COLORREF> colours, COLORREF spot = CLR_NONE, int bits = 16)
        : canvas(kSize * static_cast<int>(colours.size()), kSize, bits)
    {
        int x = 0;
        for (COLORREF colour : colours) {
            HBRUSH brush = CreateSolidBrush(colour);
            RECT cell{x, 0, x + kSize, kSize};
            FillRect(canvas.dc, &cell, brush);
            DeleteObject(brush);
            if (spot != CLR_NONE)
                SetPixel(canvas.dc, x + 1, 1, spot);
            x += kSize;
        }
    }
    MemoryCanvas canvas;  // its bitmap stays selected: a list must copy from it all the same
};

// The colour ImageList_Draw leaves at the middle and at the spot (1, 1) of
// image `index`, drawn at the origin of a white 32-bit canvas (which keeps
// blended colours exact).
std::pair<COLORREF, COLORREF> Drawn(HIMAGELIST list, int index, UINT style)
{
    MemoryCanvas out(kSize, kSize, 32);
    EXPECT_TRUE(ImageList_Draw(list, index, out.dc, 0, 0, style));
    return {out.At(2, 2), out.At(1, 1)};
}

TEST(ImageList, CreateRefusesSizesThatAreNotPositive)
{
    for (auto [cx, cy, initial, grow] : std::vector<std::array<int, 4>>{{0, 4, 1, 1}, {4, -1, 1, 1}, {4, 4, -1, 1}}) {
        SetLastError(0);
        EXPECT_EQ(ImageList_Create(cx, cy, ILC_COLOR, initial, grow), nullptr) << cx << "x" << cy;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    List list = MakeList(ILC_COLOR16);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list.get(), &cx, &cy));
    EXPECT_EQ(cx, kSize);
    EXPECT_EQ(cy, kSize);
    EXPECT_EQ(ImageList_GetImageCount(list.get()), 0);
    EXPECT_EQ(ImageList_GetBkColor(list.get()), CLR_NONE);
}

TEST(ImageList, AddAnswersTheFirstIndexAndGrowsKeepingEveryImage)
{
    List list = MakeList(ILC_COLOR, 1, 1);
    Strip three({kRed, kGreen, kBlue});
    EXPECT_EQ(ImageList_Add(list.get(), three.canvas.bitmap, nullptr), 0);
    Strip more({kWhite, kBlack, kMagenta, kRed, kGreen, kBlue, kBlack});
    EXPECT_EQ(ImageList_Add(list.get(), more.canvas.bitmap, nullptr), 3);
    ASSERT_EQ(ImageList_GetImageCount(list.get()), 10);
    const COLORREF expected[] = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta, kRed, kGreen, kBlue, kBlack};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Drawn(list.get(), i, ILD_NORMAL).first, expected[i]) << "image " << i;
    // A bitmap narrower than one image adds nothing.
    MemoryCanvas narrow(kSize - 1, kSize);
    EXPECT_EQ(ImageList_Add(list.get(), narrow.bitmap, nullptr), -1);
    EXPECT_EQ(ImageList_Add(list.get(), nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list.get()), 10);
}

TEST(ImageList, KeepsItsOwnCopyOfThePixels)
{
    List list = MakeList(ILC_COLOR32);
    {
        Strip red({kRed});
        ASSERT_EQ(ImageList_Add(list.get(), red.canvas.bitmap, nullptr), 0);
        RECT all{0, 0, kSize, kSize};
        FillRect(red.canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }  // and deleted
    EXPECT_EQ(Drawn(list.get(), 0, ILD_NORMAL).first, kRed);
}

TEST(ImageList, ReplaceAndRemoveKeepTheOthersInOrder)
{
    List list = MakeList(ILC_COLOR16, 2, 2);
    Strip four({kRed, kGreen, kBlue, kWhite});
    ASSERT_EQ(ImageList_Add(list.get(), four.canvas.bitmap, nullptr), 0);
    Strip black({kBlack});
    EXPECT_TRUE(ImageList_Replace(list.get(), 1, black.canvas.bitmap, nullptr));
    EXPECT_FALSE(ImageList_Replace(list.get(), 4, black.canvas.bitmap, nullptr));
    EXPECT_FALSE(ImageList_Replace(list.get(), -1, black.canvas.bitmap, nullptr));
    EXPECT_TRUE(ImageList_Remove(list.get(), 0));
    EXPECT_FALSE(ImageList_Remove(list.get(), 3));
    ASSERT_EQ(ImageList_GetImageCount(list.get()), 3);
    const COLORREF expected[] = {kBlack, kBlue, kWhite};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Drawn(list.get(), i, ILD_NORMAL).first, expected[i]) << "image " << i;
    EXPECT_TRUE(ImageList_RemoveAll(list.get()));
    EXPECT_EQ(ImageList_GetImageCount(list.get()), 0);
    MemoryCanvas out(kSize, kSize);
    EXPECT_FALSE(ImageList_Draw(list.get(), 0, out.dc, 0, 0, ILD_NORMAL));
}

// What a masked image (red, with a magenta spot made transparent) leaves on
// white for each drawing style and background colour.
TEST(ImageList, MaskedDrawingTable)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto mixed = [](COLORREF a, COLORREF b, int percent) {
        auto channel = [&](int shift) {
            int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
            return static_cast<COLORREF>((x * (100 - percent) + y * percent) / 100) << shift;
        };
        return channel(0) | channel(8) | channel(16);
    };
    struct Case {
        COLORREF listBackground;
        UINT style;
        COLORREF middle, spot;
    } cases[] = {
        {CLR_NONE, ILD_NORMAL, kRed, kWhite},
        {CLR_NONE, ILD_TRANSPARENT, kRed, kWhite},
        {kBlue, ILD_NORMAL, kRed, kBlue},
        {kBlue, ILD_TRANSPARENT, kRed, kWhite},
        {CLR_NONE, ILD_IMAGE, kRed, kBlack},
        {CLR_NONE, ILD_MASK, kBlack, kWhite},
        {CLR_NONE, ILD_SELECTED, mixed(kRed, highlight, 50), kWhite},
        {CLR_NONE, ILD_FOCUS, mixed(kRed, highlight, 25), kWhite},
    };
    for (const Case& c : cases) {
        List list = MakeList(ILC_COLOR32 | ILC_MASK);
        Strip red({kRed}, kMagenta, 32);
        ASSERT_EQ(ImageList_AddMasked(list.get(), red.canvas.bitmap, kMagenta), 0);
        ImageList_SetBkColor(list.get(), c.listBackground);
        auto [middle, spot] = Drawn(list.get(), 0, c.style);
        EXPECT_EQ(middle, c.middle) << "style " << c.style << " background " << std::hex << c.listBackground;
        EXPECT_EQ(spot, c.spot) << "style " << c.style << " background " << std::hex << c.listBackground;
    }
}

TEST(ImageList, AddWithAMaskBitmapAndDrawExColours)
{
    List list = MakeList(ILC_COLOR16 | ILC_MASK);
    Strip green({kGreen});
    MemoryCanvas mask(kSize, kSize, 1);  // black: opaque
    RECT all{0, 0, kSize, kSize};
    FillRect(mask.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(mask.dc, 1, 1, kWhite);
    ASSERT_EQ(ImageList_Add(list.get(), green.canvas.bitmap, mask.bitmap), 0);

    MemoryCanvas out(kSize * 2, kSize);
    ASSERT_TRUE(ImageList_DrawEx(list.get(), 0, out.dc, 0, 0, 0, 0, kRed, CLR_NONE, ILD_NORMAL));
    EXPECT_EQ(out.At(2, 2), kGreen);
    EXPECT_EQ(out.At(1, 1), kRed);  // the background given for this call
    // A part of the image: 2 x 2 pixels only.
    ASSERT_TRUE(ImageList_DrawEx(list.get(), 0, out.dc, kSize, 0, 2, 2, CLR_NONE, CLR_NONE, ILD_NORMAL));
    EXPECT_EQ(out.Row(0, kSize, kSize * 2, kGreen), "##..");
    EXPECT_EQ(out.Row(2, kSize, kSize * 2, kWhite), "####");
}

TEST(ImageList, IconsAppendAndReplaceWithTheirMask)
{
    List list = MakeList(ILC_COLOR32 | ILC_MASK);
    // A 4 x 4 blue icon whose pixel (1, 1) is transparent.
    MemoryCanvas colour(kSize, kSize, 32), mask(kSize, kSize, 1);
    RECT all{0, 0, kSize, kSize};
    FillRect(colour.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(colour.dc, &all, blue);
    DeleteObject(blue);
    FillRect(mask.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(mask.dc, 1, 1, kWhite);
    SetPixel(colour.dc, 1, 1, kBlack);
    SelectObject(colour.dc, colour.previous);
    SelectObject(mask.dc, mask.previous);
    ICONINFO info{TRUE, 0, 0, mask.bitmap, colour.bitmap};
    HICON icon = CreateIconIndirect(&info);
    SelectObject(colour.dc, colour.bitmap);
    SelectObject(mask.dc, mask.bitmap);
    ASSERT_NE(icon, nullptr);

    EXPECT_EQ(ImageList_AddIcon(list.get(), icon), 0);
    EXPECT_EQ(ImageList_AddIcon(list.get(), icon), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(list.get(), 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list.get(), 2, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list.get()), 2);
    auto [middle, spot] = Drawn(list.get(), 1, ILD_TRANSPARENT);
    EXPECT_EQ(middle, kBlue);
    EXPECT_EQ(spot, kWhite);
    DestroyIcon(icon);
}

TEST(ImageList, ADestroyedHandleIsRefusedEverywhere)
{
    HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR, 1, 1);
    ASSERT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    Strip red({kRed});
    EXPECT_EQ(ImageList_Add(list, red.canvas.bitmap, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_SetBkColor(list, kRed), CLR_NONE);
    int cx = 0, cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    // A new list never answers to the old handle.
    List fresh = MakeList(ILC_COLOR);
    EXPECT_NE(fresh.get(), list);
    EXPECT_EQ(ImageList_Add(list, red.canvas.bitmap, nullptr), -1);
}

TEST(CommonControls, InitCommonControlsExChecksTheRecordSize)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
