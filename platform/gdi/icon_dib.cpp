#include "gdi/icon_dib.h"

#include "gdi/pixel_format.h"
#include "resources/little_endian.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace ce {

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER; later headers are longer
constexpr int32_t kMaxSide = 1024;         // pixels; icons are far smaller
constexpr uint32_t kRgbCompression = 0;    // BI_RGB

// Rows of a DIB are whole DWORDs.
size_t Stride(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

struct Layout {
    int width = 0;
    int height = 0;  // of the image, without the mask
    int bits = 0;
    const uint8_t* palette = nullptr;
    size_t colours = 0;  // palette entries
    const uint8_t* rows = nullptr;
    const uint8_t* mask = nullptr;  // null: a 32-bit image without one
};

std::optional<Layout> Read(const uint8_t* p, size_t size)
{
    if (!p || size < kInfoHeaderBytes)
        return std::nullopt;
    const uint32_t headerBytes = ReadDwordLe(p);
    const auto width = static_cast<int32_t>(ReadDwordLe(p + 4)), height = static_cast<int32_t>(ReadDwordLe(p + 8));
    Layout l{width, height / 2, ReadWordLe(p + 14)};
    if (headerBytes < kInfoHeaderBytes || headerBytes > size || ReadWordLe(p + 12) != 1 ||
        ReadDwordLe(p + 16) != kRgbCompression || width <= 0 || width > kMaxSide || height <= 0 ||
        height > 2 * kMaxSide || height % 2 != 0)
        return std::nullopt;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24 && l.bits != 32)
        return std::nullopt;
    const uint32_t used = ReadDwordLe(p + 32);
    l.colours = l.bits <= 8 ? (used ? used : 1u << l.bits) : 0;
    if (l.colours > 256)
        return std::nullopt;
    const size_t colourBytes = Stride(l.width, l.bits) * l.height, maskBytes = Stride(l.width, 1) * l.height;
    size_t at = headerBytes + l.colours * 4;
    if (at > size || colourBytes > size - at)
        return std::nullopt;
    l.palette = p + headerBytes;
    l.rows = p + at;
    at += colourBytes;
    if (maskBytes <= size - at)
        l.mask = p + at;
    else if (l.bits != 32)
        return std::nullopt;
    return l;
}

// The pixel at (x, y) counted from the top, as 0xAARRGGBB (alpha 0xFF for
// images without their own).
uint32_t ColourAt(const Layout& l, int x, int y)
{
    const uint8_t* row = l.rows + Stride(l.width, l.bits) * static_cast<size_t>(l.height - 1 - y);
    if (l.bits == 32)
        return ReadDwordLe(row + x * 4);
    if (l.bits == 24)
        return 0xFF000000u | row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3];
    const int perByte = 8 / l.bits;
    const int shift = (perByte - 1 - x % perByte) * l.bits;
    const size_t index = (row[x / perByte] >> shift) & ((1u << l.bits) - 1);
    if (index >= l.colours)
        return 0xFF000000u;
    const uint8_t* q = l.palette + index * 4;
    return 0xFF000000u | q[2] << 16 | q[1] << 8 | q[0];
}

bool MaskClear(const Layout& l, int x, int y)
{
    const uint8_t* row = l.mask + Stride(l.width, 1) * static_cast<size_t>(l.height - 1 - y);
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

bool HasOwnAlpha(const Layout& l)
{
    for (int y = 0; l.bits == 32 && y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            if (ColourAt(l, x, y) >> 24)
                return true;
    return false;
}

uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
    return out;
}

}  // namespace

int IconDibWidth(const void* data, size_t size)
{
    auto layout = Read(static_cast<const uint8_t*>(data), size);
    return layout ? layout->width : 0;
}

std::shared_ptr<Bitmap> DecodeIconDib(const void* data, size_t size)
{
    auto layout = Read(static_cast<const uint8_t*>(data), size);
    if (!layout)
        return nullptr;
    const Layout& l = *layout;
    auto bitmap = std::make_shared<Bitmap>(l.width, l.height, 32, true);
    if (!bitmap->Valid())
        return nullptr;
    const bool ownAlpha = HasOwnAlpha(l);
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) {
            uint32_t p = ColourAt(l, x, y);
            if (!ownAlpha)
                p = (l.mask && MaskClear(l, x, y)) ? 0 : (p | 0xFF000000u);
            WritePixel(bitmap->Buffer(), x, y, Premultiplied(p));
        }
    bitmap->SetHasAlpha(true);
    return bitmap;
}

}  // namespace ce
