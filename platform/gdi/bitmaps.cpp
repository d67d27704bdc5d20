// Bitmaps: compatible with a device context, of a given format, and DIB
// sections whose pixels the program addresses directly.
#include "gdi/device_context.h"
#include "gdi/dib_format.h"
#include "gdi/gdi_object_table.h"
#include "gdi/pixel_format.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <cstring>
#include <optional>

using namespace ce;

namespace {

constexpr int kMaxSide = 8192;  // pixels; larger requests fail as out of memory

bool SizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

HBITMAP Register(std::shared_ptr<Bitmap> bitmap)
{
    if (!bitmap->Valid()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HBITMAP>(GdiObjectTable::Instance().Insert(std::move(bitmap)));
}

HBITMAP MakeBitmap(int width, int height, int bits)
{
    if (!SizeAllowed(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Register(std::make_shared<Bitmap>(width, height, bits, false));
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

}  // namespace

CE_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    auto context = GetDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return MakeBitmap(width, height, context->CompatibleBits());
}

CE_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP handle = MakeBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (handle && bits)
        LoadBits(*GdiGet<Bitmap>(handle), bits);
    return handle;
}

// Every layout the platform documents: 1, 2, 4 and 8 bits with a colour
// table, 16 and 32 bits as BI_RGB (5-5-5, 8-8-8) or with masks, 24 bits;
// rows bottom-up for a positive height. Only colours given as RGB values
// are offered, in memory the system allocates.
CE_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset)
{
    (void)dc;
    (void)offset;
    if (bits)
        *bits = nullptr;
    std::optional<DibFormat> format = info ? ReadDibFormat(*info) : std::nullopt;
    if (!format || usage != DIB_RGB_COLORS || section || !SizeAllowed(format->width, format->height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(*format);
    HBITMAP handle = Register(bitmap);
    if (handle && bits)
        *bits = bitmap->ProgramBits();
    return handle;
}
