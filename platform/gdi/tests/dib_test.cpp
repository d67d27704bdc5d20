// DIB sections in every layout the platform documents, bottom-up and
// top-down: what the program writes into the bits is what GDI reads and
// blits, and what GDI draws or blits into the section is what the program
// then finds in its bits. The test writes and reads the bits through its
// own model of each layout.
#include "gdi_test_support.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ce::test;

namespace {

constexpr int kWidth = 13;  // odd: rows of 1, 2, 4 and 24 bits end in padding
constexpr int kHeight = 5;
constexpr COLORREF kGreen = RGB(0, 255, 0);

struct Layout {
    const char* name;
    WORD bitCount;
    DWORD compression;
    DWORD masks[3];  // BI_BITFIELDS only
};

const Layout kLayouts[] = {
    {"1 bit", 1, BI_RGB, {}},
    {"2 bits", 2, BI_RGB, {}},
    {"4 bits", 4, BI_RGB, {}},
    {"8 bits", 8, BI_RGB, {}},
    {"16 bits BI_RGB (5-5-5)", 16, BI_RGB, {}},
    {"16 bits 5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {"16 bits 5-5-5 masks", 16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}},
    {"16 bits 4-4-4", 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}},
    {"24 bits", 24, BI_RGB, {}},
    {"32 bits BI_RGB", 32, BI_RGB, {}},
    {"32 bits 8-8-8 masks", 32, BI_BITFIELDS, {0xFF0000, 0x00FF00, 0x0000FF}},
    {"32 bits blue high", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}},
};

// Colours every layout holds exactly; one bit holds the first two, two
// bits the first four.
const COLORREF kColours[] = {kBlack, kWhite, kRed, kBlue, kGreen};

int ColourCount(const Layout& layout) { return layout.bitCount < 4 ? 1 << layout.bitCount : 5; }

// The colour table: the test colours, then greys.
std::vector<RGBQUAD> ColourTable(const Layout& layout)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; layout.bitCount <= 8 && i < (1 << layout.bitCount); ++i) {
        COLORREF c = i < ColourCount(layout) ? kColours[i] : RGB(i, i, i);
        table.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    return table;
}

// A BITMAPINFO with its masks or colour table behind the header.
std::vector<uint8_t> Info(const Layout& layout, bool bottomUp)
{
    BITMAPINFOHEADER header{sizeof header, kWidth, bottomUp ? kHeight : -kHeight, 1, layout.bitCount,
                            layout.compression, 0, 0, 0, 0, 0};
    std::vector<uint8_t> info(sizeof header + 256 * sizeof(RGBQUAD));
    std::memcpy(info.data(), &header, sizeof header);
    if (layout.compression == BI_BITFIELDS)
        std::memcpy(info.data() + sizeof header, layout.masks, sizeof layout.masks);
    std::vector<RGBQUAD> table = ColourTable(layout);
    if (!table.empty())
        std::memcpy(info.data() + sizeof header, table.data(), table.size() * sizeof(RGBQUAD));
    return info;
}

// The program's view of a section: its rows in memory and its layout.
class Bits {
public:
    Bits(const Layout& layout, bool bottomUp, void* bits)
        : layout_(layout), bottomUp_(bottomUp), bits_(static_cast<uint8_t*>(bits)),
          stride_((kWidth * layout.bitCount + 31) / 32 * 4)
    {
        if (layout.compression == BI_BITFIELDS)
            std::memcpy(masks_, layout.masks, sizeof masks_);
        else if (layout.bitCount == 16)
            masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
        else
            masks_[0] = 0xFF0000, masks_[1] = 0x00FF00, masks_[2] = 0x0000FF;
    }
    int Stride() const { return stride_; }

    // (x, y) as shown on screen.
    void Set(int x, int y, COLORREF colour) { Write(x, MemoryRow(y), Encode(colour)); }
    COLORREF Get(int x, int y) const { return Decode(Read(x, MemoryRow(y))); }
    // Row r as laid out in memory.
    void SetMemoryRow(int row, COLORREF colour)
    {
        for (int x = 0; x < kWidth; ++x)
            Write(x, row, Encode(colour));
    }

private:
    int MemoryRow(int y) const { return bottomUp_ ? kHeight - 1 - y : y; }
    uint32_t Encode(COLORREF c) const
    {
        if (layout_.bitCount <= 8) {
            for (int i = 0; i < ColourCount(layout_); ++i)
                if (kColours[i] == c)
                    return static_cast<uint32_t>(i);
            ADD_FAILURE() << "no index for colour " << c;
            return 0;
        }
        if (layout_.bitCount == 24)
            return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
        const BYTE channels[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        uint32_t value = 0;
        for (int i = 0; i < 3; ++i)
            value |= (uint32_t{channels[i]} >> (8 - std::popcount(masks_[i]))) << std::countr_zero(masks_[i]);
        return value;
    }
    COLORREF Decode(uint32_t v) const
    {
        if (layout_.bitCount <= 8)
            return v < 5 ? kColours[v] : RGB(v, v, v);
        if (layout_.bitCount == 24)
            return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        BYTE channels[3];
        for (int i = 0; i < 3; ++i) {
            const int bits = std::popcount(masks_[i]);
            const uint32_t c = (v & masks_[i]) >> std::countr_zero(masks_[i]);
            channels[i] = static_cast<BYTE>(c == (1u << bits) - 1 ? 255 : c << (8 - bits));
        }
        return RGB(channels[0], channels[1], channels[2]);
    }
    void Write(int x, int row, uint32_t v)
    {
        uint8_t* p = bits_ + row * stride_;
        const int bits = layout_.bitCount;
        if (bits < 8) {
            const int shift = 8 - bits - (x * bits) % 8;
            uint8_t& byte = p[x * bits / 8];
            byte = static_cast<uint8_t>((byte & ~(((1 << bits) - 1) << shift)) | (v << shift));
            return;
        }
        for (int i = 0; i < bits / 8; ++i)
            p[x * bits / 8 + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    uint32_t Read(int x, int row) const
    {
        const uint8_t* p = bits_ + row * stride_;
        const int bits = layout_.bitCount;
        if (bits < 8)
            return (p[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
        uint32_t v = 0;
        for (int i = 0; i < bits / 8; ++i)
            v |= uint32_t{p[x * bits / 8 + i]} << (8 * i);
        return v;
    }

    Layout layout_;
    bool bottomUp_;
    uint8_t* bits_;
    int stride_;
    DWORD masks_[3] = {};
};

COLORREF Pattern(const Layout& layout, int x, int y, int seed)
{
    return kColours[(x + 2 * y + (x * y) % 3 + seed) % ColourCount(layout)];
}

// One section selected into a memory context for the length of a row.
struct Section {
    Section(const Layout& layout, bool bottomUp)
    {
        std::vector<uint8_t> info = Info(layout, bottomUp);
        bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                  nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~Section()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

std::string Name(const Layout& layout, bool bottomUp)
{
    return std::string(layout.name) + (bottomUp ? ", bottom-up" : ", top-down");
}

// Runs check on a fresh section of every layout, bottom-up and top-down.
void ForEachSection(
    const std::function<void(const Layout&, bool, const std::string&, Section&, Bits&)>& check)
{
    for (const Layout& layout : kLayouts)
        for (bool bottomUp : {true, false}) {
            const std::string name = Name(layout, bottomUp);
            Section section(layout, bottomUp);
            EXPECT_NE(section.bitmap, nullptr) << name;
            EXPECT_NE(section.bits, nullptr) << name;
            if (!section.bitmap || !section.bits)
                continue;
            Bits bits(layout, bottomUp, section.bits);
            check(layout, bottomUp, name, section, bits);
        }
}

}  // namespace

TEST(DibSectionTest, EveryLayoutIsCreatedAndDescribed)
{
    ForEachSection([](const Layout& layout, bool, const std::string& name, Section& section, Bits& bits) {
        BITMAP bm{};
        ASSERT_EQ(GetObjectW(section.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm)) << name;
        EXPECT_EQ(bm.bmWidth, kWidth) << name;
        EXPECT_EQ(bm.bmHeight, kHeight) << name;
        EXPECT_EQ(bm.bmBitsPixel, layout.bitCount) << name;
        EXPECT_EQ(bm.bmWidthBytes, bits.Stride()) << name;
        EXPECT_EQ(bm.bmBits, section.bits) << name;
    });
}

// The first row in memory of a bottom-up section is the bottom row on
// screen; of a top-down one, the top row.
TEST(DibSectionTest, RowOrderFollowsTheSignOfTheHeight)
{
    ForEachSection([](const Layout& layout, bool bottomUp, const std::string& name, Section& section, Bits& bits) {
        for (int row = 0; row < kHeight; ++row)
            bits.SetMemoryRow(row, row == 0 ? kWhite : kBlack);
        const int first = bottomUp ? kHeight - 1 : 0, other = bottomUp ? 0 : kHeight - 1;
        for (int x : {0, kWidth - 1}) {
            EXPECT_EQ(GetPixel(section.dc, x, first), kWhite) << name << ", column " << x;
            EXPECT_EQ(GetPixel(section.dc, x, other), kBlack) << name << ", column " << x;
        }
        // And GDI's drawing of the top row lands in that row's place.
        const COLORREF drawn = bottomUp ? kWhite : kBlack;
        RECT top{0, 0, kWidth, 1};
        FillRect(section.dc, &top, static_cast<HBRUSH>(GetStockObject(bottomUp ? WHITE_BRUSH : BLACK_BRUSH)));
        Bits memory(layout, false, section.bits);
        EXPECT_EQ(memory.Get(3, bottomUp ? kHeight - 1 : 0), drawn) << name << ": the top row's place in memory";
        EXPECT_EQ(memory.Get(3, bottomUp ? 0 : kHeight - 1), bottomUp ? kWhite : kBlack)
            << name << ": the bottom row's place in memory";
    });
}

// The program's pixels read back through GDI, and copied and stretched
// onto a 565 bitmap.
TEST(DibSectionTest, BlitsFromEveryLayoutShowTheProgramsPixels)
{
    ForEachSection([](const Layout& layout, bool, const std::string& name, Section& section, Bits& bits) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                bits.Set(x, y, Pattern(layout, x, y, 0));
        MemoryCanvas copy(kWidth, kHeight), stretched(2 * kWidth, 2 * kHeight);
        EXPECT_TRUE(BitBlt(copy.dc, 0, 0, kWidth, kHeight, section.dc, 0, 0, SRCCOPY)) << name;
        EXPECT_TRUE(StretchBlt(stretched.dc, 0, 0, 2 * kWidth, 2 * kHeight, section.dc, 0, 0, kWidth, kHeight,
                               SRCCOPY))
            << name;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF want = Pattern(layout, x, y, 0);
                ASSERT_EQ(GetPixel(section.dc, x, y), want) << name << ", GetPixel " << x << "," << y;
                ASSERT_EQ(copy.At(x, y), want) << name << ", BitBlt " << x << "," << y;
                ASSERT_EQ(stretched.At(2 * x + 1, 2 * y + 1), want) << name << ", StretchBlt " << x << "," << y;
            }
    });
}

// A 565 bitmap copied and shrunk into the section: the program finds the
// pixels in its bits, in its layout.
TEST(DibSectionTest, BlitsIntoEveryLayoutReachTheProgramsBits)
{
    ForEachSection([](const Layout& layout, bool, const std::string& name, Section& section, Bits& bits) {
        MemoryCanvas source(kWidth, kHeight), large(2 * kWidth, 2 * kHeight);
        for (int y = 0; y < 2 * kHeight; ++y)
            for (int x = 0; x < 2 * kWidth; ++x) {
                if (x < kWidth && y < kHeight)
                    SetPixel(source.dc, x, y, Pattern(layout, x, y, 1));
                SetPixel(large.dc, x, y, Pattern(layout, x / 2, y / 2, 2));
            }
        EXPECT_TRUE(BitBlt(section.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY)) << name;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(bits.Get(x, y), Pattern(layout, x, y, 1)) << name << ", BitBlt " << x << "," << y;
        EXPECT_TRUE(StretchBlt(section.dc, 0, 0, kWidth, kHeight, large.dc, 0, 0, 2 * kWidth, 2 * kHeight,
                               SRCCOPY))
            << name;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(bits.Get(x, y), Pattern(layout, x, y, 2)) << name << ", StretchBlt " << x << "," << y;
    });
}

// Drawing in a colour a colour table lacks takes the nearest entry.
TEST(DibSectionTest, ColourTableSectionsTakeTheNearestColour)
{
    const Layout& layout = kLayouts[3];  // 8 bits
    Section section(layout, true);
    ASSERT_NE(section.bitmap, nullptr);
    EXPECT_EQ(SetPixel(section.dc, 2, 1, RGB(250, 10, 5)), kRed);
    EXPECT_EQ(Bits(layout, true, section.bits).Get(2, 1), kRed);
}

TEST(DibSectionTest, LayoutsTheDocumentationDoesNotGiveAreRefused)
{
    struct Row {
        const char* name;
        LONG width, height;
        WORD planes, bitCount;
        DWORD compression;
        DWORD masks[3];
        UINT usage;
    } rows[] = {
        {"3 bits", 4, 4, 1, 3, BI_RGB, {}, DIB_RGB_COLORS},
        {"no bits", 4, 4, 1, 0, BI_RGB, {}, DIB_RGB_COLORS},
        {"masks on 8 bits", 4, 4, 1, 8, BI_BITFIELDS, {0xE0, 0x1C, 0x03}, DIB_RGB_COLORS},
        {"masks on 24 bits", 4, 4, 1, 24, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, DIB_RGB_COLORS},
        {"overlapping masks", 4, 4, 1, 16, BI_BITFIELDS, {0xF800, 0x0FE0, 0x001F}, DIB_RGB_COLORS},
        {"a mask in two pieces", 4, 4, 1, 16, BI_BITFIELDS, {0xF801, 0x07E0, 0x001E}, DIB_RGB_COLORS},
        {"a mask beyond 16 bits", 4, 4, 1, 16, BI_BITFIELDS, {0x1F800, 0x07E0, 0x001F}, DIB_RGB_COLORS},
        {"an empty mask", 4, 4, 1, 32, BI_BITFIELDS, {0xFF0000, 0, 0xFF}, DIB_RGB_COLORS},
        {"no width", 0, 4, 1, 16, BI_RGB, {}, DIB_RGB_COLORS},
        {"no height", 4, 0, 1, 16, BI_RGB, {}, DIB_RGB_COLORS},
        {"height INT_MIN", 4, INT32_MIN, 1, 16, BI_RGB, {}, DIB_RGB_COLORS},
        {"two planes", 4, 4, 2, 16, BI_RGB, {}, DIB_RGB_COLORS},
        {"palette indices", 4, 4, 1, 8, BI_RGB, {}, DIB_PAL_COLORS},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        BITMAPINFOHEADER header{sizeof header, row.width, row.height, row.planes, row.bitCount, row.compression,
                                0, 0, 0, 0, 0};
        std::memcpy(info.data(), &header, sizeof header);
        std::memcpy(info.data() + sizeof header, row.masks, sizeof row.masks);
        void* bits = &info;
        SetLastError(0);
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), row.usage, &bits,
                                   nullptr, 0),
                  nullptr)
            << row.name;
        EXPECT_EQ(bits, nullptr) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << row.name;
    }
}
