#include "gdi/icon_image_cache.h"

#include "gdi/icon_dib.h"
#include "gdi/png_image.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// The signature, then the IHDR chunk: length, type, width and height as
// big-endian 32-bit numbers.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kWidthOffset = 16;
constexpr size_t kHeaderSize = 24;

bool IsPng(const uint8_t* bytes, size_t size)
{
    return bytes && size >= kHeaderSize && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

}  // namespace

IconImageCache& IconImageCache::Instance()
{
    static IconImageCache cache;
    return cache;
}

int IconImageCache::DeclaredWidth(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!IsPng(bytes, size))
        return IconDibWidth(data, size);
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return 0;
    const uint8_t* w = bytes + kWidthOffset;
    const uint32_t width = uint32_t{w[0]} << 24 | uint32_t{w[1]} << 16 | uint32_t{w[2]} << 8 | w[3];
    return width <= 0x7FFFFFFF ? static_cast<int>(width) : 0;
}

std::shared_ptr<Bitmap> IconImageCache::Decoded(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::lock_guard guard(lock_);
    auto same = [&](const Entry& e) {
        return e.data == data && e.bytes.size() == size && std::memcmp(e.bytes.data(), bytes, size) == 0;
    };
    if (auto found = std::find_if(entries_.begin(), entries_.end(), same); found != entries_.end())
        return found->image;
    auto image = IsPng(bytes, size) ? DecodePng(data, size) : DecodeIconDib(data, size);
    if (!image)
        return nullptr;
    std::erase_if(entries_, [&](const Entry& e) { return e.data == data; });
    if (entries_.size() >= kCapacity)
        entries_.erase(entries_.begin());
    entries_.push_back(Entry{data, std::vector<uint8_t>(bytes, bytes + size), image});
    return image;
}

}  // namespace ce
