// Bitmaps: compatible with a device context, of a given format, and DIB
// sections whose pixels the program addresses directly.
#include "gdi/device_context.h"
#include "gdi/gdi_object_table.h"
#include "gdi/pixel_format.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <cstring>

using namespace ce;

namespace {

constexpr int kMaxSide = 8192;  // pixels; larger requests fail as out of memory

HBITMAP MakeBitmap(int width, int height, int bits, bool dib)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(width, height, bits, dib);
    if (!bitmap->Valid()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HBITMAP>(GdiObjectTable::Instance().Insert(std::move(bitmap)));
}

// Rows of the program's bits: whole 16-bit words, as the platform's bitmaps.
void LoadBits(const Bitmap& bitmap, const void* bits)
{
    const PixelBuffer& buffer = bitmap.Buffer();
    int bits1 = bitmap.ReportedBits();
    int srcPitch = ((buffer.width * bits1 + 15) / 16) * 2;
    auto src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < buffer.height; ++y) {
        const uint8_t* row = src + static_cast<ptrdiff_t>(y) * srcPitch;
        if (bits1 != 1) {
            std::memcpy(PixelAddress(buffer, 0, y), row, static_cast<size_t>(buffer.width * bits1 / 8));
            continue;
        }
        for (int x = 0; x < buffer.width; ++x) {
            bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            WritePixel(buffer, x, y, set ? 0xFFFFFFu : 0u);
        }
    }
}

bool Is565Masks(const BITMAPINFO& info)
{
    DWORD masks[3];
    std::memcpy(masks, info.bmiColors, sizeof masks);
    return masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
}

}  // namespace

CE_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    auto context = GetDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return MakeBitmap(width, height, context->CompatibleBits(), false);
}

CE_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP handle = MakeBitmap(width, height, static_cast<int>(bitsPerPixel), false);
    if (handle && bits)
        LoadBits(*GdiGet<Bitmap>(handle), bits);
    return handle;
}

// Top-down rows only (a negative height); a bottom-up DIB section is
// refused rather than drawn upside down. 16-bit sections are RGB 565 given
// as bit fields; the 5-5-5 layout that plain 16-bit RGB means is refused.
CE_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset)
{
    (void)dc;
    (void)offset;
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    bool format32 = header.biBitCount == 32 && header.biCompression == BI_RGB;
    bool format565 = header.biBitCount == 16 && header.biCompression == BI_BITFIELDS && Is565Masks(*info);
    if ((!format32 && !format565) || header.biHeight >= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP handle = MakeBitmap(header.biWidth, -header.biHeight, header.biBitCount, true);
    if (handle && bits)
        *bits = GdiGet<Bitmap>(handle)->Buffer().bits;
    return handle;
}
