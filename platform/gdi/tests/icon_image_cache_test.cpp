#include "gdi/icon_image_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ce::IconImageCache;

std::vector<uint8_t> Asset(const std::string& name)
{
    std::ifstream file(std::string(GDI_TEST_ICON_ASSETS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(IconImageCacheTest, DeclaredWidthReadsOnlyTheHeader)
{
    std::vector<uint8_t> png = Asset("test_icon_32.png");
    ASSERT_GT(png.size(), 24u);
    std::vector<uint8_t> notPng = png;
    notPng[1] = 'Q';
    struct Row {
        const char* what;
        const std::vector<uint8_t>& bytes;
        size_t size;
        int width;
    } rows[] = {
        {"a 32-pixel file", png, png.size(), 32},
        {"its header alone", png, 24, 32},
        {"a cut header", png, 23, 0},
        {"another signature", notPng, notPng.size(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IconImageCache::DeclaredWidth(row.bytes.data(), row.size), row.width) << row.what;
    EXPECT_EQ(IconImageCache::DeclaredWidth(nullptr, 100), 0);
}

// The same bytes give the same decoded image; other bytes at the same
// address (a module loaded where another lay) are decoded anew.
TEST(IconImageCacheTest, AnImageIsDecodedOncePerContents)
{
    std::vector<uint8_t> small = Asset("test_icon_16.png");
    std::vector<uint8_t> large = Asset("test_icon_48.png");
    std::vector<uint8_t> place(std::max(small.size(), large.size()));
    std::copy(small.begin(), small.end(), place.begin());
    IconImageCache& cache = IconImageCache::Instance();
    auto first = cache.Decoded(place.data(), small.size());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Buffer().width, 16);
    EXPECT_EQ(cache.Decoded(place.data(), small.size()), first);
    std::copy(large.begin(), large.end(), place.begin());
    auto second = cache.Decoded(place.data(), large.size());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Buffer().width, 48);
    std::vector<uint8_t> broken(small.begin(), small.begin() + 40);
    EXPECT_FALSE(cache.Decoded(broken.data(), broken.size()));
}

}  // namespace
