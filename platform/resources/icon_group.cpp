#include "resources/icon_group.h"

#include "resources/little_endian.h"

namespace ce {

namespace {

// GRPICONDIR: reserved, type (1 for icons), count; then per image a
// GRPICONDIRENTRY: width, height, colour count, reserved (bytes), planes,
// bit count (words), bytes in the image (dword), RT_ICON id (word).
constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 14;
constexpr size_t kIdOffset = 12;
constexpr WORD kIconType = 1;

}  // namespace

std::vector<std::span<const BYTE>> IconGroupImages(const ResourceImage& image, const Resource& group)
{
    std::vector<std::span<const BYTE>> images;
    const std::span<const BYTE> directory = group.data;
    if (directory.size() < kDirectoryBytes || ReadWordLe(&directory[2]) != kIconType)
        return images;
    const size_t count = ReadWordLe(&directory[4]);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kDirectoryBytes + i * kEntryBytes;
        if (directory.size() - kDirectoryBytes < (i + 1) * kEntryBytes)
            break;
        LPCWSTR id = MAKEINTRESOURCEW(ReadWordLe(&directory[at + kIdOffset]));
        const Resource* icon = image.Find(RT_ICON, id, group.language);
        if (!icon)
            icon = image.Find(RT_ICON, id);
        if (icon && !icon->data.empty())
            images.push_back(icon->data);
    }
    return images;
}

}  // namespace ce
