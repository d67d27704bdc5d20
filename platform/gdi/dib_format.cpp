#include "gdi/dib_format.h"

#include "gdi/pixel_format.h"

#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ce {

namespace {

constexpr uint32_t kMasks555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};
constexpr uint32_t kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

bool SameMasks(const uint32_t (&a)[3], const uint32_t (&b)[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Each mask one run of bits within the pixel, no two sharing a bit.
bool ValidMasks(const uint32_t (&masks)[3], int bitCount)
{
    const uint32_t pixel = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (uint32_t m : masks) {
        const uint32_t run = m >> std::countr_zero(m | 0x80000000u);
        if (m == 0 || (m & ~pixel) || (run & (run + 1)))
            return false;
    }
    return !(masks[0] & masks[1]) && !(masks[0] & masks[2]) && !(masks[1] & masks[2]);
}

bool ReadLayout(const BITMAPINFO& info, DibFormat& format)
{
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const int64_t height = std::llabs(static_cast<int64_t>(header.biHeight));
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biWidth <= 0 || height == 0 ||
        height > INT_MAX)
        return false;
    const int bits = header.biBitCount;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const int64_t stride = (static_cast<int64_t>(header.biWidth) * bits + 31) / 32 * 4;
    if (stride > INT_MAX)
        return false;
    format.width = header.biWidth;
    format.height = static_cast<int>(height);
    format.bitCount = bits;
    format.bottomUp = header.biHeight > 0;
    format.stride = static_cast<int>(stride);
    return true;
}

// The masks follow the 40-byte header; the later, longer headers hold them
// at the same place.
bool ReadMasks(const BITMAPINFO& info, DibFormat& format)
{
    const DWORD compression = info.bmiHeader.biCompression;
    if (compression == BI_BITFIELDS && (format.bitCount == 16 || format.bitCount == 32)) {
        std::memcpy(format.masks, reinterpret_cast<const uint8_t*>(&info) + sizeof(BITMAPINFOHEADER),
                    sizeof format.masks);
        return ValidMasks(format.masks, format.bitCount);
    }
    if (compression != BI_RGB)
        return false;
    if (format.bitCount == 16)
        std::memcpy(format.masks, kMasks555, sizeof format.masks);
    else if (format.bitCount == 32)
        std::memcpy(format.masks, kMasks888, sizeof format.masks);
    return true;
}

// The colour table follows the header, biClrUsed entries (all the indices
// can reach when 0, and never more).
void ReadColours(const BITMAPINFO& info, DibFormat& format)
{
    if (format.bitCount > 8)
        return;
    const DWORD most = 1u << format.bitCount;
    const DWORD used = info.bmiHeader.biClrUsed;
    const DWORD count = used == 0 || used > most ? most : used;
    const auto* table = reinterpret_cast<const uint8_t*>(&info) + info.bmiHeader.biSize;
    for (DWORD i = 0; i < count; ++i) {
        RGBQUAD quad;
        std::memcpy(&quad, table + i * sizeof quad, sizeof quad);
        format.colours.push_back(uint32_t{quad.rgbRed} << 16 | uint32_t{quad.rgbGreen} << 8 | quad.rgbBlue);
    }
}

// A channel of a packed pixel widened to eight bits by repeating its top
// bits (white stays white), and back.
uint32_t Widen(uint32_t pixel, uint32_t mask)
{
    const int shift = std::countr_zero(mask), bits = std::popcount(mask);
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    uint32_t out = 0;
    int filled = 0;
    for (; filled < 8; filled += bits)
        out = out << bits | v;
    return out >> (filled - 8);
}

uint32_t Narrow(uint32_t channel, uint32_t mask)
{
    const int shift = std::countr_zero(mask), bits = std::popcount(mask);
    const uint32_t v = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
    return (v << shift) & mask;
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// Where drawing row y lies in the program's bits.
ptrdiff_t RowOffset(const DibFormat& format, int y)
{
    const int row = format.bottomUp ? format.height - 1 - y : y;
    return static_cast<ptrdiff_t>(row) * format.stride;
}

uint32_t ReadBits(const uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
    case 16: {
        uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return v;
    }
    case 24:
        return Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 32: {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    }
    default: {
        const int bit = x * bitCount;
        return (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
    }
    }
}

void WriteBits(uint8_t* row, int x, int bitCount, uint32_t value)
{
    switch (bitCount) {
    case 16: {
        auto v = static_cast<uint16_t>(value);
        std::memcpy(row + x * 2, &v, 2);
        return;
    }
    case 24:
        row[x * 3] = static_cast<uint8_t>(value);
        row[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
        return;
    case 32:
        std::memcpy(row + x * 4, &value, 4);
        return;
    default: {
        const int bit = x * bitCount, shift = 8 - bitCount - bit % 8;
        const auto mask = static_cast<uint8_t>(((1u << bitCount) - 1) << shift);
        row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
    }
    }
}

// A program's value as 0x00RRGGBB, except that an 8-8-8 pixel keeps its
// fourth byte, which carries the alpha AlphaBlend may read.
uint32_t ToRgb(const DibFormat& format, uint32_t value)
{
    if (format.bitCount <= 8)
        return value < format.colours.size() ? format.colours[value] : 0;
    if (format.bitCount == 24 || (format.bitCount == 32 && SameMasks(format.masks, kMasks888)))
        return value;
    return Rgb(Widen(value, format.masks[0]), Widen(value, format.masks[1]), Widen(value, format.masks[2]));
}

// The colour-table index nearest a colour; the last answer is kept, since
// drawings repeat their colours along a row.
class NearestColour {
public:
    explicit NearestColour(const std::vector<uint32_t>& colours) : colours_(colours) {}
    uint32_t IndexOf(uint32_t rgb)
    {
        if (rgb == lastRgb_)
            return lastIndex_;
        uint32_t best = 0;
        int64_t bestDistance = INT64_MAX;
        for (size_t i = 0; i < colours_.size(); ++i) {
            int64_t distance = 0;
            for (int shift : {0, 8, 16}) {
                const int64_t d = int64_t{(colours_[i] >> shift) & 0xFF} - int64_t{(rgb >> shift) & 0xFF};
                distance += d * d;
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<uint32_t>(i);
            }
        }
        lastRgb_ = rgb;
        lastIndex_ = best;
        return best;
    }

private:
    const std::vector<uint32_t>& colours_;
    uint32_t lastRgb_ = 0xFFFFFFFFu;
    uint32_t lastIndex_ = 0;
};

uint32_t FromRgb(const DibFormat& format, uint32_t rgb, NearestColour& nearest)
{
    if (format.bitCount <= 8)
        return nearest.IndexOf(rgb & 0xFFFFFF);
    if (format.bitCount == 24 || (format.bitCount == 32 && SameMasks(format.masks, kMasks888)))
        return rgb;
    return Narrow((rgb >> 16) & 0xFF, format.masks[0]) | Narrow((rgb >> 8) & 0xFF, format.masks[1]) |
           Narrow(rgb & 0xFF, format.masks[2]);
}

// Drawing pixels as 0x00RRGGBB (the 32-bit ones with their fourth byte).
uint32_t DrawingToRgb(const PixelBuffer& drawing, uint32_t pixel)
{
    if (drawing.bitsPerPixel == 32)
        return pixel;
    const COLORREF colour = PixelToColor(16, pixel);
    return Rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

uint32_t RgbToDrawing(const PixelBuffer& drawing, uint32_t rgb)
{
    if (drawing.bitsPerPixel == 32)
        return rgb;
    return ColorToPixel(16, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace

bool DibFormat::DrawnDirectly() const
{
    return !bottomUp && ((bitCount == 16 && SameMasks(masks, kMasks565)) || (bitCount == 32 && SameMasks(masks, kMasks888)));
}

std::optional<DibFormat> ReadDibFormat(const BITMAPINFO& info)
{
    DibFormat format;
    if (!ReadLayout(info, format) || !ReadMasks(info, format))
        return std::nullopt;
    ReadColours(info, format);
    return format;
}

void LoadDib(const DibFormat& format, const uint8_t* bits, const PixelBuffer& drawing)
{
    for (int y = 0; y < format.height; ++y) {
        const uint8_t* row = bits + RowOffset(format, y);
        for (int x = 0; x < format.width; ++x)
            WritePixel(drawing, x, y, RgbToDrawing(drawing, ToRgb(format, ReadBits(row, x, format.bitCount))));
    }
}

void StoreDib(const DibFormat& format, const PixelBuffer& drawing, const RECT& rect, uint8_t* bits)
{
    NearestColour nearest(format.colours);
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint8_t* row = bits + RowOffset(format, y);
        for (int x = rect.left; x < rect.right; ++x)
            WriteBits(row, x, format.bitCount, FromRgb(format, DrawingToRgb(drawing, ReadPixel(drawing, x, y)), nearest));
    }
}

}  // namespace ce
