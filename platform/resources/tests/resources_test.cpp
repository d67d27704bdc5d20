#include "gdi/png_image.h"
#include "gdi/tests/gdi_test_support.h"
#include "kernel/tests/temp_device.h"
#include "resources/tests/test_resources.h"

#include <ce/commctrl.h>
#include <ce/errors.h>
#include <ce/gdi.h>
#include <ce/kernel.h>
#include <ce/resources.h>
#include <ce/shell.h>
#include <ce/user.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace ce::test;

namespace {

std::string Text(LPCWSTR name, LPCWSTR type, WORD language)
{
    HRSRC found = FindResourceExW(nullptr, type, name, language);
    if (!found)
        return "(missing)";
    auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

}  // namespace

TEST(ResourcesTest, LookupsByTypeNameAndLanguage)
{
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    struct Row {
        const char* name;
        LPCWSTR id;
        LPCWSTR type;
        const char* text;  // the RCDATA's bytes, null for a lookup that fails
    };
    const Row rows[] = {
        {"integer id in the user's language", MAKEINTRESOURCEW(IDR_GREETING), RT_RCDATA, "Hello"},
        {"named, in another case", u"french", RT_RCDATA, "Bonjour"},
        {"a number after '#' is the integer id", u"#300", RT_RCDATA, "Hello"},
        {"a number without '#' is a name", u"300", RT_RCDATA, nullptr},
        {"unknown id", MAKEINTRESOURCEW(7), RT_RCDATA, nullptr},
        {"wrong type", MAKEINTRESOURCEW(IDR_GREETING), RT_DIALOG, nullptr},
        {"no name", nullptr, RT_RCDATA, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetLastError(0);
        HRSRC found = FindResourceW(nullptr, row.id, row.type);
        if (!row.text) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(nullptr, found))), row.text);
        EXPECT_EQ(SizeofResource(nullptr, found), std::strlen(row.text) + 1);
    }
    EXPECT_EQ(Text(MAKEINTRESOURCEW(IDR_GREETING), RT_RCDATA, german), std::string("Hallo", 6));
    EXPECT_EQ(Text(MAKEINTRESOURCEW(IDR_GREETING), RT_RCDATA, english), std::string("Hello", 6));
    EXPECT_EQ(Text(u"FRENCH", RT_RCDATA, english), "(missing)") << "the exact language or none";
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST(ResourcesTest, LoadStringCopiesTruncatesPointsAndMisses)
{
    struct Row {
        const char* name;
        UINT id;
        int bufferMax;
        int answer;
        std::u16string text;
    };
    const Row rows[] = {
        {"whole string", IDS_DONE, 16, 4, u"Done"},
        {"cut to the buffer", IDS_CANCEL, 4, 3, u"Can"},
        {"buffer of one", IDS_CANCEL, 1, 0, u""},
        {"first of a block", IDS_BLOCK_START, 64, 18, u"First of its block"},
        {"last of a block", IDS_BLOCK_END, 64, 17, u"Last of its block"},
        {"empty slot of a block", IDS_EMPTY, 16, 0, u""},
        {"no block", 9999, 16, 0, u""},
        {"id 0, in no block", 0, 16, 0, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WCHAR buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        EXPECT_EQ(LoadStringW(nullptr, row.id, buffer, row.bufferMax), row.answer);
        EXPECT_EQ(std::u16string(buffer), row.text);
        const WCHAR* direct = nullptr;
        const int length = LoadStringW(nullptr, row.id, reinterpret_cast<LPWSTR>(&direct), 0);
        if (row.answer == 0 && row.bufferMax > 1) {
            EXPECT_EQ(length, 0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        } else {
            ASSERT_NE(direct, nullptr);
            EXPECT_EQ(std::u16string(direct, length).substr(0, row.text.size()), row.text);
        }
    }
    const WCHAR* direct = nullptr;
    EXPECT_EQ(LoadStringW(nullptr, IDS_CANCEL, reinterpret_cast<LPWSTR>(&direct), 0), 6);
    EXPECT_EQ(std::u16string(direct, 6), u"Cancel") << "the module's own text, without a terminator";
}

// A cursor over a dialog template, as its records are laid out.
class TemplateReader {
public:
    explicit TemplateReader(const BYTE* data) : data_(data) {}
    template <typename T>
    T Take()
    {
        T value;
        std::memcpy(&value, data_ + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A string, or "#n" for an ordinal.
    std::u16string Id()
    {
        WORD first = Take<WORD>();
        if (first == 0xFFFF)
            return u"#" + ToU16(Take<WORD>());
        std::u16string text;
        for (WORD c = first; c != 0; c = Take<WORD>())
            text.push_back(static_cast<char16_t>(c));
        return text;
    }
    // x, y, cx and cy in dialog units.
    std::array<short, 4> Rect()
    {
        std::array<short, 4> rect;
        for (short& value : rect)
            value = Take<short>();
        return rect;
    }
    void AlignDword() { at_ = (at_ + 3) & ~size_t{3}; }
    size_t Offset() const { return at_; }

private:
    static std::u16string ToU16(unsigned n)
    {
        std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }
    const BYTE* data_;
    size_t at_ = 0;
};

// A FONT statement adds DS_SETFONT to the dialog's style.
constexpr DWORD kSetFontStyle = 0x40;

// The records as the platform lays them out (DLGTEMPLATE, DLGITEMTEMPLATE
// and their extended forms), read field by field.
TEST(ResourcesTest, DialogTemplateIsTheCompiledRecord)
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_ADD_PLUGIN), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    TemplateReader r(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))));
    EXPECT_EQ(r.Take<DWORD>(), DWORD{WS_POPUP | WS_CAPTION} | kSetFontStyle);
    EXPECT_EQ(r.Take<DWORD>(), 0u) << "extended style";
    EXPECT_EQ(r.Take<WORD>(), 2) << "controls";
    EXPECT_EQ(r.Rect(), (std::array<short, 4>{10, 20, 140, 40}));
    EXPECT_EQ(r.Id(), u"") << "menu";
    EXPECT_EQ(r.Id(), u"") << "class";
    EXPECT_EQ(r.Id(), u"Add Plugin");
    EXPECT_EQ(r.Take<WORD>(), 8) << "points";
    EXPECT_EQ(r.Id(), u"MS Shell Dlg");
    struct Item {
        DWORD style;  // LTEXT and EDITTEXT add their own to WS_CHILD | WS_VISIBLE
        short x, y, cx, cy;
        WORD id;
        std::u16string className, text;
    };
    const Item items[] = {
        {WS_CHILD | WS_VISIBLE | WS_GROUP, 4, 4, 40, 10, IDC_NAME_LABEL, u"#130", u"Name:"},
        {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 48, 4, 80, 12, IDC_NAME, u"#129", u""},
    };
    for (const Item& want : items) {
        SCOPED_TRACE(want.id);
        r.AlignDword();
        EXPECT_EQ(r.Take<DWORD>(), want.style);
        EXPECT_EQ(r.Take<DWORD>(), 0u) << "extended style";
        EXPECT_EQ(r.Rect(), (std::array<short, 4>{want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(r.Take<WORD>(), want.id);
        EXPECT_EQ(r.Id(), want.className) << "the predefined classes as ordinals: 0x80 button, 0x81 edit, 0x82 static";
        EXPECT_EQ(r.Id(), want.text);
        EXPECT_EQ(r.Take<WORD>(), 0) << "no creation data";
    }
    EXPECT_EQ(r.Offset(), SizeofResource(nullptr, found));
}

TEST(ResourcesTest, ExtendedDialogTemplateIsTheCompiledRecord)
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_OPTIONS_EX), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    TemplateReader r(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))));
    EXPECT_EQ(r.Take<WORD>(), 1) << "dlgVer";
    EXPECT_EQ(r.Take<WORD>(), 0xFFFF) << "signature";
    EXPECT_EQ(r.Take<DWORD>(), 0u) << "helpID";
    EXPECT_EQ(r.Take<DWORD>(), DWORD{WS_EX_TOOLWINDOW});
    EXPECT_EQ(r.Take<DWORD>(), DWORD{WS_POPUP} | kSetFontStyle);
    EXPECT_EQ(r.Take<WORD>(), 1) << "controls";
    EXPECT_EQ(r.Rect(), (std::array<short, 4>{0, 0, 160, 60}));
    EXPECT_EQ(r.Id(), u"") << "menu";
    EXPECT_EQ(r.Id(), u"") << "class";
    EXPECT_EQ(r.Id(), u"") << "title";
    EXPECT_EQ(r.Take<WORD>(), 9) << "points";
    EXPECT_EQ(r.Take<WORD>(), 700) << "weight";
    EXPECT_EQ(r.Take<BYTE>(), 1) << "italic";
    EXPECT_EQ(r.Take<BYTE>(), 0) << "charset";
    EXPECT_EQ(r.Id(), u"Tahoma");
    r.AlignDword();
    EXPECT_EQ(r.Take<DWORD>(), 77u) << "the control's helpID";
    EXPECT_EQ(r.Take<DWORD>(), DWORD{WS_EX_CLIENTEDGE});
    EXPECT_EQ(r.Take<DWORD>(), DWORD{WS_CHILD | WS_VISIBLE | WS_TABSTOP});
    EXPECT_EQ(r.Rect(), (std::array<short, 4>{6, 8, 100, 12}));
    EXPECT_EQ(r.Take<DWORD>(), DWORD{IDC_CLOCK_24}) << "DIALOGEX ids are DWORDs";
    EXPECT_EQ(r.Id(), u"BUTTON") << "a class named in CONTROL stays a string";
    EXPECT_EQ(r.Id(), u"24-hour clock");
    EXPECT_EQ(r.Take<WORD>(), 0) << "no creation data";
    EXPECT_EQ(r.Offset(), SizeofResource(nullptr, found));
}

TEST(ResourcesTest, MenuBarIsTheDocumentedWords)
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_MENU_BAR), RT_RCDATA);
    ASSERT_NE(found, nullptr);
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
    const std::vector<WORD> expected = {
        IDR_MENU_BAR, 2,
        WORD(I_IMAGENONE), IDM_DONE, TBSTATE_ENABLED, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, IDS_DONE, 0, NOMENU,
        WORD(I_IMAGENONE), IDM_CANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, IDS_CANCEL, 0, NOMENU};
    ASSERT_EQ(SizeofResource(nullptr, found), expected.size() * sizeof(WORD));
    EXPECT_EQ(std::vector<WORD>(words, words + expected.size()), expected);
}

TEST(IconTest, ImageSizeIsChosenFromTheIconsImages)
{
    struct Case {
        int icon;
        int asked;
        COLORREF colour;  // each size of the test icons has its own colour
        int width;
    };
    const COLORREF green = RGB(0, 255, 0);
    const Case cases[] = {
        {IDI_TEST, 16, kRed, 16}, {IDI_TEST, 32, green, 32}, {IDI_TEST, 48, kBlue, 48},
        {IDI_TEST, 24, green, 24}, {IDI_TEST, 64, kBlue, 64},
        // DIB images: 16 at 4 bits, 24 at 24 bits, 32 at 32 bits.
        {IDI_TEST_DIB, 16, kRed, 16}, {IDI_TEST_DIB, 24, kBlue, 24}, {IDI_TEST_DIB, 32, green, 32},
        {IDI_TEST_DIB, 20, kBlue, 20}, {IDI_TEST_DIB, 40, green, 40},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.icon << " asked " << c.asked);
        HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(c.icon), IMAGE_ICON, c.asked, c.asked, 0));
        ASSERT_NE(icon, nullptr);
        MemoryCanvas canvas(70, 70);
        EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.At(c.width - 1, c.width - 1), c.colour);
        EXPECT_EQ(canvas.At(c.width, c.width - 1), kWhite);
        if (c.icon == IDI_TEST_DIB && c.asked == c.width) {
            EXPECT_EQ(canvas.At(0, 0), kWhite) << "the clear top left pixel";
        }
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_FALSE(DestroyIcon(icon));
    }
    SetLastError(0);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(7), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(IconTest, DrawIconExCentresAtDefaultSizeWithTransparency)
{
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(IDI_TEST), IMAGE_ICON, 32, 32, 0));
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
