// Device contexts and the objects selected into them.
#include "gdi/dc_pixels.h"
#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/gdi_object_table.h"
#include "gdi/stock_objects.h"
#include "gdi/window_dc.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <cstring>

namespace ce {

HDC CreateWindowDC(WindowDcTarget target)
{
    return static_cast<HDC>(GdiObjectTable::Instance().Insert(std::make_shared<DeviceContext>(std::move(target))));
}

bool DeleteWindowDC(HDC dc)
{
    auto context = GetDc(dc);
    if (!context || context->IsMemory())
        return false;
    return GdiObjectTable::Instance().Remove(dc) != nullptr;
}

}  // namespace ce

using namespace ce;

namespace {

constexpr int kLogicalPixelsPerInch = 96;

HGDIOBJ SelectInto(DeviceContext& dc, HGDIOBJ handle, const std::shared_ptr<GdiObject>& object)
{
    switch (object->Kind()) {
    case GdiKind::Pen:
        return dc.SelectPen(handle, std::static_pointer_cast<Pen>(object));
    case GdiKind::Brush:
        return dc.SelectBrush(handle, std::static_pointer_cast<Brush>(object));
    case GdiKind::Font:
        return dc.SelectFont(handle, std::static_pointer_cast<Font>(object));
    case GdiKind::Bitmap:
        return dc.SelectBitmap(handle, std::static_pointer_cast<Bitmap>(object));
    default:
        return nullptr;
    }
}

int CopyOut(const void* data, int size, int bufferSize, void* buffer)
{
    if (!buffer)
        return size;
    if (bufferSize < size)
        return 0;
    std::memcpy(buffer, data, static_cast<size_t>(size));
    return size;
}

}  // namespace

CE_API HDC CreateCompatibleDC(HDC dc)
{
    if (dc && !GetDc(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<HDC>(GdiObjectTable::Instance().Insert(std::make_shared<DeviceContext>()));
}

CE_API BOOL DeleteDC(HDC dc)
{
    auto context = GetDc(dc);
    if (!context || !context->IsMemory()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return GdiObjectTable::Instance().Remove(dc) != nullptr;
}

CE_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = GetDc(dc);
    auto selected = GdiObjectTable::Instance().Lookup(object);
    if (!context || !selected) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return SelectInto(*context, object, selected);
}

CE_API BOOL DeleteObject(HGDIOBJ object)
{
    auto found = GdiObjectTable::Instance().Lookup(object);
    if (!found || found->Kind() == GdiKind::Dc || found->Kind() == GdiKind::Icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (found->IsStock())
        return TRUE;
    if (found->SelectCount() > 0)
        return FALSE;
    return GdiObjectTable::Instance().Remove(object) != nullptr;
}

CE_API HGDIOBJ GetStockObject(int index) { return StockObject(index); }

CE_API int GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    auto found = GdiObjectTable::Instance().Lookup(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (found->Kind() == GdiKind::Bitmap) {
        BITMAP info = std::static_pointer_cast<Bitmap>(found)->Describe();
        return CopyOut(&info, sizeof info, size, buffer);
    }
    if (found->Kind() == GdiKind::Font) {
        const LOGFONTW& logical = std::static_pointer_cast<Font>(found)->Logical();
        return CopyOut(&logical, sizeof logical, size, buffer);
    }
    return 0;
}

CE_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind)
{
    auto context = GetDc(dc);
    return context ? context->CurrentHandle(kind) : nullptr;
}

CE_API int GetDeviceCaps(HDC dc, int index)
{
    auto context = GetDc(dc);
    if (!context)
        return 0;
    Canvas canvas = context->Open();
    switch (index) {
    case BITSPIXEL:
        return context->CompatibleBits();
    case HORZRES:
        return canvas.Buffer().width;
    case VERTRES:
        return canvas.Buffer().height;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kLogicalPixelsPerInch;
    default:
        return 0;
    }
}

namespace ce {

std::optional<WindowDcTarget> DcPixels(HDC dc)
{
    auto context = GetDc(dc);
    if (!context)
        return std::nullopt;
    return context->Target();
}

}  // namespace ce
