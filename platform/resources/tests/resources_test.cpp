#include "gdi/png_image.h"
#include "gdi/tests/gdi_test_support.h"
#include "kernel/tests/temp_device.h"

#include <ce/errors.h>
#include <ce/gdi.h>
#include <ce/kernel.h>
#include <ce/resources.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace ce::test;

TEST(ResourcesTest, FindLoadAndSizeByTypeAndName)
{
    HRSRC dialog = FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    auto* tmpl = static_cast<const CeDialogTemplate*>(LockResource(LoadResource(nullptr, dialog)));
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->itemCount, 2);
    EXPECT_EQ(tmpl->cx, 140);
    EXPECT_EQ(SizeofResource(nullptr, dialog), sizeof(CeDialogTemplate));
    EXPECT_NE(FindResourceW(nullptr, u"named", RT_DIALOG), nullptr) << "names compare case-insensitively";
    auto* bar = static_cast<const CeMenuBar*>(
        LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCEW(399), RT_SHMENUBAR)));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttons[1].commandId, 402);
    struct Missing {
        const char* name;
        LPCWSTR id;
        LPCWSTR type;
    };
    for (Missing m : {Missing{"unknown id", MAKEINTRESOURCEW(7), RT_DIALOG},
                      Missing{"wrong type", MAKEINTRESOURCEW(101), RT_SHMENUBAR},
                      Missing{"string id is not a name", u"101", RT_DIALOG}}) {
        EXPECT_EQ(FindResourceW(nullptr, m.id, m.type), nullptr) << m.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << m.name;
    }
}

TEST(ResourcesTest, LoadStringCopiesTruncatesAndPoints)
{
    WCHAR buffer[16];
    EXPECT_EQ(LoadStringW(nullptr, 500, buffer, 16), 4);
    EXPECT_EQ(std::u16string(buffer), u"Done");
    EXPECT_EQ(LoadStringW(nullptr, 501, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Can");
    const WCHAR* direct = nullptr;
    EXPECT_EQ(LoadStringW(nullptr, 501, reinterpret_cast<LPWSTR>(&direct), 0), 6);
    EXPECT_EQ(std::u16string(direct, 6), u"Cancel");
    EXPECT_EQ(LoadStringW(nullptr, 9999, buffer, 16), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(IconTest, ImageSizeIsChosenFromTheIconsImages)
{
    struct Case {
        int asked;
        COLORREF colour;  // each size of the test icon has its own colour
        int width;
    };
    for (Case c : {Case{16, kRed, 16}, Case{32, RGB(0, 255, 0), 32}, Case{48, kBlue, 48}, Case{24, RGB(0, 255, 0), 24},
                   Case{64, kBlue, 64}}) {
        HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(102), IMAGE_ICON, c.asked, c.asked, 0));
        ASSERT_NE(icon, nullptr) << c.asked;
        MemoryCanvas canvas(70, 70);
        EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.At(c.width - 1, c.width - 1), c.colour) << "asked " << c.asked;
        EXPECT_EQ(canvas.At(c.width, c.width - 1), kWhite) << "asked " << c.asked;
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_FALSE(DestroyIcon(icon));
    }
}

TEST(IconTest, DrawIconExCentresAtDefaultSizeWithTransparency)
{
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(102), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);
    MemoryCanvas canvas(70, 90);
    // The inner rectangle (8, 35, 62, 82) of a cell; a 32-pixel icon centred in it.
    const RECT inner{8, 35, 62, 82};
    int x = inner.left + (inner.right - inner.left - 32) / 2, y = inner.top + (inner.bottom - inner.top - 32) / 2;
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 42);
    DrawIconEx(canvas.dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    const COLORREF green = RGB(0, 255, 0);
    EXPECT_EQ(canvas.At(19, 42), kWhite) << "the transparent corner pixel";
    EXPECT_EQ(canvas.At(20, 42), green);
    EXPECT_EQ(canvas.At(50, 73), green);
    EXPECT_EQ(canvas.At(51, 73), kWhite);
    EXPECT_EQ(canvas.At(50, 74), kWhite);
    EXPECT_EQ(canvas.At(18, 50), kWhite);
    DestroyIcon(icon);
}

TEST(IconTest, CreateIconIndirectUsesTheMask)
{
    HBITMAP colour = CreateBitmap(2, 1, 1, 16, nullptr);
    const BYTE maskBits[2] = {0x40, 0};  // second pixel transparent
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    SetPixel(dc, 0, 0, kRed);
    SetPixel(dc, 1, 0, kRed);
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    MemoryCanvas canvas(4, 1);
    DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.Row(0, 0, 4, kRed), "#...");
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
}

TEST(ImageFileTest, PngBecomesABitmapAndCorruptFilesFailCleanly)
{
    TempDevice device;
    std::ifstream in(std::string(CE_TEST_ASSETS) + "/test_icon_32.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());
    device.MakeFile("Pictures/good.png", png);
    device.MakeFile("Pictures/cut.png", png.substr(0, png.size() / 2));
    device.MakeFile("Pictures/text.png", "not a picture");
    HBITMAP bitmap = SHLoadImageFile(u"\\pictures\\GOOD.png");
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bitmap);
    EXPECT_EQ(SHLoadImageFile(u"\\Pictures\\cut.png"), nullptr);
    EXPECT_EQ(SHLoadImageFile(u"\\Pictures\\text.png"), nullptr);
    EXPECT_EQ(SHLoadImageFile(u"\\Pictures\\missing.png"), nullptr);
    EXPECT_EQ(ce::DecodePng(png.data(), 40), nullptr);
}
