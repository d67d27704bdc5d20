// Icon DIBs as an .ico file holds them: the three forms of the test icon,
// and damaged copies, each refused without reading beyond its bytes.
#include "gdi/icon_dib.h"
#include "gdi/pixel_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Dword(const Bytes& b, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &b[at], sizeof value);
    return value;
}

// The images of test_icon_dib.ico: 16 pixels at 4 bits, 24 at 24, 32 at 32.
std::vector<Bytes> Images()
{
    std::ifstream file(std::string(GDI_TEST_ICON_ASSETS) + "/test_icon_dib.ico", std::ios::binary);
    const Bytes ico((std::istreambuf_iterator<char>(file)), {});
    std::vector<Bytes> images;
    for (size_t i = 0; ico.size() >= 6 && i < size_t{ico[4]}; ++i) {
        const size_t entry = 6 + 16 * i, size = Dword(ico, entry + 8), offset = Dword(ico, entry + 12);
        images.emplace_back(ico.begin() + static_cast<ptrdiff_t>(offset),
                            ico.begin() + static_cast<ptrdiff_t>(offset + size));
    }
    return images;
}

Bytes With(Bytes bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
    return bytes;
}

Bytes Cut(const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size)); }

TEST(IconDibTest, EachFormDecodesWithItsClearPixel)
{
    const std::vector<Bytes> images = Images();
    ASSERT_EQ(images.size(), 3u);
    struct Row {
        int side;
        uint32_t pixel;  // premultiplied 0xAARRGGBB of every pixel but the clear one
    } rows[] = {{16, 0xFFFF0000u}, {24, 0xFF0000FFu}, {32, 0xFF00FF00u}};
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(rows[i].side);
        EXPECT_EQ(ce::IconDibWidth(images[i].data(), images[i].size()), rows[i].side);
        auto bitmap = ce::DecodeIconDib(images[i].data(), images[i].size());
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->Buffer().height, rows[i].side) << "the mask's rows are not the image's";
        EXPECT_EQ(ce::ReadPixel(bitmap->Buffer(), 0, 0), 0u) << "top left is clear";
        EXPECT_EQ(ce::ReadPixel(bitmap->Buffer(), 1, 0), rows[i].pixel);
        EXPECT_EQ(ce::ReadPixel(bitmap->Buffer(), 0, rows[i].side - 1), rows[i].pixel) << "rows are bottom-up";
    }
}

TEST(IconDibTest, DamagedImagesAreRefused)
{
    const std::vector<Bytes> images = Images();
    ASSERT_EQ(images.size(), 3u);
    const Bytes& palette = images[0];
    const Bytes& alpha = images[2];
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"cut in the header", Cut(palette, 39)},
        {"cut in the palette", Cut(palette, 40 + 30)},
        {"cut in the mask", Cut(palette, palette.size() - 1)},
        {"32 bits cut in the colour rows", Cut(alpha, 40 + 32 * 32 * 4 - 1)},
        {"header size beyond the bytes", With(palette, 0, 0x10000)},
        {"header size too small", With(palette, 0, 12)},
        {"no width", With(palette, 4, 0)},
        {"negative width", With(palette, 4, 0xFFFFFFF0u)},
        {"width beyond the bytes", With(palette, 4, 1000)},
        {"odd height", With(palette, 8, 31)},
        {"negative height", With(palette, 8, 0xFFFFFFE0u)},
        {"16 bits per pixel", With(palette, 14, 16)},
        {"compressed", With(palette, 16, 1)},
        {"a palette of 300 colours", With(palette, 32, 300)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto copy = std::make_unique<uint8_t[]>(row.bytes.size());
        std::copy(row.bytes.begin(), row.bytes.end(), copy.get());
        EXPECT_EQ(ce::DecodeIconDib(copy.get(), row.bytes.size()), nullptr);
    }
    EXPECT_TRUE(ce::DecodeIconDib(Cut(alpha, alpha.size() - 32 * 4).data(), alpha.size() - 32 * 4))
        << "a 32-bit image needs no mask";
}

}  // namespace
