// Icons: loaded from a module's resources at the size asked for, made from
// bitmaps, drawn with their alpha.
#include "gdi/gdi_object_table.h"
#include "gdi/icon.h"
#include "gdi/icon_from_images.h"
#include "gdi/icon_image_cache.h"
#include "gdi/paint.h"
#include "gdi/pixel_format.h"
#include "gdi/pixel_ops.h"
#include "gdi/png_image.h"
#include "gdi/rect_ops.h"
#include "kernel/device_paths.h"
#include "kernel/modules.h"
#include "resources/icon_group.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/user.h>

#include <cstdlib>
#include <vector>

using namespace ce;

namespace {

// Of an icon's images, the one of the wanted width, else the smallest wider
// one, else the widest, judged by the widths the files' headers declare.
const std::span<const BYTE>* BestImage(const std::vector<std::span<const BYTE>>& images, int wanted)
{
    const std::span<const BYTE>* best = nullptr;
    int bw = 0;
    for (const std::span<const BYTE>& entry : images) {
        int w = IconImageCache::DeclaredWidth(entry.data(), entry.size());
        if (w <= 0)
            continue;
        bool better = !best || (w >= wanted && (bw < wanted || w < bw)) || (bw < wanted && w > bw);
        if (better) {
            best = &entry;
            bw = w;
        }
    }
    return best;
}

// Only the chosen image is decoded; one that does not decode gives way to
// the next best.
std::shared_ptr<Bitmap> ChooseImage(std::vector<std::span<const BYTE>> images, int wanted)
{
    while (const std::span<const BYTE>* best = BestImage(images, wanted)) {
        if (auto image = IconImageCache::Instance().Decoded(best->data(), best->size()))
            return image;
        images.erase(images.begin() + (best - images.data()));
    }
    return nullptr;
}

// Nearest-pixel scaling that keeps the alpha byte.
std::shared_ptr<Bitmap> Scaled(const std::shared_ptr<Bitmap>& image, int width, int height)
{
    const PixelBuffer& from = image->Buffer();
    if (from.width == width && from.height == height)
        return image;
    auto scaled = std::make_shared<Bitmap>(width, height, 32, true);
    if (!scaled->Valid())
        return nullptr;
    const PixelBuffer& to = scaled->Buffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WritePixel(to, x, y, ReadPixel(from, x * from.width / width, y * from.height / height));
    scaled->SetHasAlpha(true);
    return scaled;
}

HICON Register(std::shared_ptr<Bitmap> picture)
{
    if (!picture)
        return nullptr;
    return static_cast<HICON>(GdiObjectTable::Instance().Insert(std::make_shared<Icon>(std::move(picture))));
}

HICON LoadSizedIcon(HINSTANCE module, LPCWSTR name, int width, int height)
{
    auto image = ModuleResources(module);
    const Resource* group = image ? image->Find(RT_GROUP_ICON, name) : nullptr;
    if (!group) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON icon = CreateIconFromImages(IconGroupImages(*image, *group), width, height);
    if (!icon)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);  // no image of the icon decodes
    return icon;
}

bool AnyAlpha(const PixelBuffer& colour)
{
    for (int y = 0; y < colour.height; ++y)
        for (int x = 0; x < colour.width; ++x)
            if (ReadPixel(colour, x, y) >> 24)
                return true;
    return false;
}

// The colour bitmap's own alpha when it has any; else the mask's black
// pixels are opaque and its white ones transparent.
std::shared_ptr<Bitmap> Combine(const Bitmap& colour, const Bitmap* mask)
{
    colour.LoadDrawingCopy();
    if (mask)
        mask->LoadDrawingCopy();
    const PixelBuffer& from = colour.Buffer();
    auto picture = std::make_shared<Bitmap>(from.width, from.height, 32, true);
    if (!picture->Valid())
        return nullptr;
    bool ownAlpha = from.bitsPerPixel == 32 && AnyAlpha(from);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            uint32_t p = ReadPixel(from, x, y);
            if (!ownAlpha) {
                bool clear = mask && x < mask->Buffer().width && y < mask->Buffer().height &&
                             (ReadPixel(mask->Buffer(), x, y) & 0xFFFFFF);
                p = clear ? 0 : (ColorToPixel(32, PixelToColor(from.bitsPerPixel, p)) | 0xFF000000u);
            }
            WritePixel(picture->Buffer(), x, y, p);
        }
    picture->SetHasAlpha(true);
    return picture;
}

}  // namespace

HICON ce::CreateIconFromImages(std::vector<std::span<const BYTE>> images, int width, int height)
{
    auto image = ChooseImage(std::move(images), width);
    if (!image)
        return nullptr;
    if (width <= 0)
        return Register(image);
    return Register(Scaled(image, width, height > 0 ? height : width));
}

CE_API HICON LoadIconW(HINSTANCE module, LPCWSTR name)
{
    int size = GetSystemMetrics(SM_CXICON);
    return LoadSizedIcon(module, name, size, GetSystemMetrics(SM_CYICON));
}

// Icons only. A size of 0 takes the image's own size, or SM_CXICON with
// LR_DEFAULTSIZE.
CE_API HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags)
{
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (width == 0 && (flags & LR_DEFAULTSIZE)) {
        width = GetSystemMetrics(SM_CXICON);
        height = GetSystemMetrics(SM_CYICON);
    }
    return LoadSizedIcon(module, name, width, height);
}

CE_API HICON CreateIconIndirect(PICONINFO info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto colour = GdiGet<Bitmap>(info->hbmColor);
    auto mask = GdiGet<Bitmap>(info->hbmMask);
    if (!colour) {
        SetLastError(ERROR_INVALID_PARAMETER);  // monochrome icons are not offered
        return nullptr;
    }
    return Register(Combine(*colour, mask.get()));
}

// The colour bitmap keeps the icon's premultiplied pixels with their alpha,
// so that CreateIconIndirect makes the same icon of it again; the mask is
// white where the icon is fully transparent.
CE_API BOOL GetIconInfo(HICON iconHandle, PICONINFO info)
{
    auto icon = GdiGet<Icon>(iconHandle);
    if (!icon || !info) {
        SetLastError(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int w = icon->Width(), h = icon->Height();
    auto colour = std::make_shared<Bitmap>(w, h, 32, false);
    auto mask = std::make_shared<Bitmap>(w, h, 1, false);
    if (!colour->Valid() || !mask->Valid()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = ReadPixel(icon->Pixels(), x, y);
            WritePixel(colour->Buffer(), x, y, p);
            WritePixel(mask->Buffer(), x, y, (p >> 24) ? 0u : 0xFFFFFFu);
        }
    colour->SetHasAlpha(true);
    auto& table = GdiObjectTable::Instance();
    *info = ICONINFO{TRUE, static_cast<DWORD>(w / 2), static_cast<DWORD>(h / 2),
                     static_cast<HBITMAP>(table.Insert(std::move(mask))),
                     static_cast<HBITMAP>(table.Insert(std::move(colour)))};
    return TRUE;
}

CE_API BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH, UINT flags)
{
    auto dc = GetDc(handle);
    auto icon = GdiGet<Icon>(iconHandle);
    if (!dc || !icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->Width();
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->Height();
    if (!(flags & DI_IMAGE))
        return TRUE;
    Canvas canvas = dc->Open();
    POINT o = canvas.Origin();
    const RECT to = HeldRect(Box64{int64_t{x} + o.x, int64_t{y} + o.y, int64_t{x} + o.x + width, int64_t{y} + o.y + height});
    RECT written = CompositePixels(canvas.Buffer(), to,
                                   canvas.Clip(), icon->Pixels(), RECT{0, 0, icon->Width(), icon->Height()},
                                   Composite::BlendPremultiplied, 255);
    canvas.Damage(written);
    return TRUE;
}

CE_API BOOL DestroyIcon(HICON icon)
{
    if (!GdiGet<Icon>(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return GdiObjectTable::Instance().Remove(icon) != nullptr;
}

CE_API HBITMAP SHLoadImageFile(LPCWSTR path)
{
    if (!path)
        return nullptr;
    auto file = ResolveDevicePath(path, true);
    if (!file)
        return nullptr;
    auto bitmap = DecodePngFile(*file);
    if (!bitmap)
        return nullptr;
    return static_cast<HBITMAP>(GdiObjectTable::Instance().Insert(std::move(bitmap)));
}
