// Compiled-resource images that are damaged: each is refused whole, without
// reading beyond its bytes (AddressSanitizer watches the copies).
#include "resources/resource_image.h"

#include <ce/resources.h>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The test program's own image, as the build embedded it.
const Bytes& Genuine()
{
    static const Bytes bytes = [] {
        void* symbol = dlsym(dlopen(nullptr, RTLD_NOW), CE_MODULE_RESOURCES_SYMBOL);
        ElfW(Sym)* entry = nullptr;
        Dl_info info;
        if (!symbol || !dladdr1(symbol, &info, reinterpret_cast<void**>(&entry), RTLD_DL_SYMENT))
            return Bytes();
        auto* first = static_cast<const BYTE*>(symbol);
        return Bytes(first, first + entry->st_size);
    }();
    return bytes;
}

// Where each record of the genuine image starts.
std::vector<size_t> RecordOffsets()
{
    std::vector<size_t> offsets;
    const Bytes& image = Genuine();
    for (size_t at = 0; at + 8 <= image.size();) {
        offsets.push_back(at);
        DWORD dataSize, headerSize;
        std::memcpy(&dataSize, &image[at], 4);
        std::memcpy(&headerSize, &image[at + 4], 4);
        at = (at + headerSize + dataSize + 3) & ~size_t{3};
    }
    return offsets;
}

Bytes With(size_t offset, DWORD value)
{
    Bytes copy = Genuine();
    std::memcpy(&copy[offset], &value, sizeof value);
    return copy;
}

DWORD HeaderSizeAt(size_t record)
{
    DWORD size;
    std::memcpy(&size, &Genuine()[record + 4], sizeof size);
    return size;
}

Bytes Cut(size_t size) { return Bytes(Genuine().begin(), Genuine().begin() + static_cast<ptrdiff_t>(size)); }

TEST(ResourceImageTest, TheGenuineImageReadsWhole)
{
    ASSERT_FALSE(Genuine().empty());
    auto image = ce::ResourceImage::Parse(Genuine());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Resources().size() + 1, RecordOffsets().size()) << "every record but the empty first one";
    const ce::Resource* greeting = image->Find(RT_RCDATA, MAKEINTRESOURCEW(300), MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(greeting->data.data()), greeting->data.size()),
              std::string("Hallo", 6));
}

TEST(ResourceImageTest, DamagedImagesAreRefused)
{
    const std::vector<size_t> records = RecordOffsets();
    ASSERT_GE(records.size(), 3u);
    const size_t second = records[1], last = records.back();
    const size_t size = Genuine().size();
    struct Row {
        const char* name;
        Bytes bytes;
    };
    const Row rows[] = {
        {"empty", Bytes()},
        {"cut in the first sizes", Cut(6)},
        {"cut in the first header", Cut(20)},
        {"cut in a record's header", Cut(second + 12)},
        {"cut in the last record's data", Cut(size - 1)},
        {"without the empty first record", Bytes(Genuine().begin() + static_cast<ptrdiff_t>(second), Genuine().end())},
        {"first record not empty", With(0, 4)},
        {"data size beyond the end", With(second, 0xFFFFFFF0u)},
        {"data size one past the end", With(last, static_cast<DWORD>(size - last - HeaderSizeAt(last) + 1))},
        {"header size beyond the end", With(second + 4, 0x7FFFFFFFu)},
        {"header size below its sizes", With(second + 4, 4)},
        {"header size too small for its names", With(second + 4, 12)},
        {"header size cutting the language", With(second + 4, 24)},
        {"a type name that runs over its header", With(second + 8, 0x00410041u)},
        {"text, not an image", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of exactly its size, so that any read beyond it is caught.
        auto copy = std::make_unique<BYTE[]>(row.bytes.size() + 1);
        std::copy(row.bytes.begin(), row.bytes.end(), copy.get());
        EXPECT_EQ(ce::ResourceImage::Parse(std::span<const BYTE>(copy.get(), row.bytes.size())), nullptr);
        EXPECT_EQ(ce::ResourceImage::Parse(Bytes(row.bytes)), nullptr);
    }
}

}  // namespace
