// The panel's DirectDraw objects from creation to release, the page's item
// strip, and the services built on the surfaces' pixels.
#include "Surfaces.h"

#include "PanelRenderer.h"
#include "ProcessorHandOver.h"
#include "SurfaceDc.h"

#include <ce/kernel.h>

#include <algorithm>
#include <cstring>

namespace vantoro {

namespace {

// The strip's transparent colour: magenta.
constexpr COLORREF kStripKeyColour = 0x00FF00FF;

DDSURFACEDESC EmptyDesc()
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    return desc;
}

// An off-screen surface in the display's format; null when it cannot be
// made.
LPDIRECTDRAWSURFACE CreateOffscreen(LPDIRECTDRAW directDraw, INT width, INT height, DWORD extraFlags)
{
    if (!directDraw || width <= 0 || height <= 0)
        return nullptr;
    DDSURFACEDESC desc = EmptyDesc();
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | extraFlags;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    LPDIRECTDRAWSURFACE surface = nullptr;
    if (directDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK)
        return nullptr;
    return surface;
}

template <class Object>
void ReleaseObject(Object*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Whether surface exists, has kept its memory and is width x height.
bool HasSize(LPDIRECTDRAWSURFACE surface, INT width, INT height)
{
    if (!surface || surface->IsLost() != DD_OK)
        return false;
    DDSURFACEDESC desc = EmptyDesc();
    if (surface->GetSurfaceDesc(&desc) != DD_OK)
        return false;
    return static_cast<INT>(desc.dwWidth) == width && static_cast<INT>(desc.dwHeight) == height;
}

// Lock answers DDERR_WASSTILLDRAWING while a blit into the surface runs.
HRESULT LockWhole(LPDIRECTDRAWSURFACE surface, DDSURFACEDESC& desc)
{
    HRESULT status;
    do
        status = surface->Lock(nullptr, &desc, 0, nullptr);
    while (status == DDERR_WASSTILLDRAWING);
    return status;
}

// The first pixel of a locked surface, read as wide as a pixel is (at most
// a 32-bit word) so that a narrow surface is not read past its end.
DWORD FirstPixel(const DDSURFACEDESC& desc)
{
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    DWORD value = 0;
    std::memcpy(&value, desc.lpSurface, std::clamp<DWORD>((bits + 7) / 8, 1, sizeof value));
    return bits < 32 ? value & ((1u << bits) - 1) : value;
}

// The side of a square surface; 0 for none.
INT SideOf(LPDIRECTDRAWSURFACE surface)
{
    DDSURFACEDESC desc = EmptyDesc();
    if (!surface || surface->GetSurfaceDesc(&desc) != DD_OK)
        return 0;
    return static_cast<INT>(std::min(desc.dwWidth, desc.dwHeight));
}

// A panel surface serves the next page when it holds its pixels and is as
// large as the layout asks.
bool Serves(LPDIRECTDRAWSURFACE surface, INT side)
{
    return surface && surface->IsLost() == DD_OK && SideOf(surface) == side;
}

}  // namespace

DWORD ColorToPixel(LPDIRECTDRAWSURFACE surface, COLORREF colour)
{
    if (colour == kNoPixel || !surface)
        return kNoPixel;
    COLORREF kept;
    {
        SurfaceDc dc(surface);
        if (!dc)
            return kNoPixel;
        kept = GetPixel(dc.get(), 0, 0);
        SetPixel(dc.get(), 0, 0, colour);
    }
    DWORD value = kNoPixel;
    DDSURFACEDESC desc = EmptyDesc();
    if (LockWhole(surface, desc) == DD_OK) {
        value = FirstPixel(desc);
        surface->Unlock(nullptr);
    }
    SurfaceDc dc(surface);
    if (dc)
        SetPixel(dc.get(), 0, 0, kept);
    return value;
}

INT ItemStripWidth(const LayoutMetrics& metrics, INT count)
{
    const long long cells = std::min(count, kItemStripCapacity);
    const long long width = cells * (static_cast<long long>(metrics.cellWidth) + metrics.itemInset);
    return width > 0 && width <= 0x7FFFFFFF ? static_cast<INT>(width) : 0;
}

// The panel surfaces are squares of the screen's longer side, so that they
// serve whichever way the panel lies.
void PanelRenderer::Create(HWND window)
{
    window_ = window;
    DirectDrawCreate(nullptr, &directDraw_, nullptr);
    if (!directDraw_)
        return;
    directDraw_->SetCooperativeLevel(window, 0);
    DDSURFACEDESC primary = EmptyDesc();
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    directDraw_->CreateSurface(&primary, &primarySurface_, nullptr);
    CreatePanelSurfaces(PanelSurfaceSide(metrics_));
    directDraw_->CreateClipper(0, &clipper_, nullptr);
    if (clipper_)
        clipper_->SetHWnd(0, window);
    if (primarySurface_)
        primarySurface_->SetClipper(clipper_);
}

INT PanelSurfaceSide(const LayoutMetrics& metrics)
{
    return std::max(metrics.screenWidth, metrics.usableHeight);
}

void PanelRenderer::CreatePanelSurfaces(INT side)
{
    panelSurface_ = CreateOffscreen(directDraw_, side, side, 0);
    backBuffer_ = CreateOffscreen(directDraw_, side, side, 0);
    screenSnapshot_ = CreateOffscreen(directDraw_, side, side, 0);
}

// A turned screen loses every surface and changes the layout's side. Restored
// surfaces would be blank and of the old size, and a blank snapshot and
// background show as a black panel, so the panel surfaces are made anew at
// the side of the layout just computed; the primary surface is the screen and
// only needs restoring. The page's item strip is rebuilt when its items
// arrive.
bool PanelRenderer::FitSurfacesToLayout()
{
    if (primarySurface_ && primarySurface_->IsLost() != DD_OK)
        primarySurface_->Restore();
    const INT side = PanelSurfaceSide(metrics_);
    if (!directDraw_ ||
        (Serves(panelSurface_, side) && Serves(backBuffer_, side) && Serves(screenSnapshot_, side)))
        return false;
    ReleaseObject(panelSurface_);
    ReleaseObject(backBuffer_);
    ReleaseObject(screenSnapshot_);
    CreatePanelSurfaces(side);
    return true;
}

void PanelRenderer::Release()
{
    ReleaseObject(backBuffer_);
    ReleaseObject(primarySurface_);
    ReleaseObject(clipper_);
    ReleaseObject(panelSurface_);
    ReleaseObject(screenSnapshot_);
    ReleaseObject(directDraw_);
    window_ = nullptr;
}

// When the strip cannot be made (no memory, no usable width) or its colour
// key cannot be found, the page has none, and DrawPage draws each node in
// view directly instead.
LPDIRECTDRAWSURFACE PanelRenderer::BuildItemStrip(CVantoroPlugin* plugin, PFN_DrawNode draw, HDC bitmapDc,
                                                  CVantoroNode* first, INT count, LPDIRECTDRAWSURFACE previous)
{
    const INT width = ItemStripWidth(metrics_, count);
    // Every pixel of the strip is filled with the key below, so a strip of
    // the same size serves again as it is; a new one would only be cleared
    // by the system first.
    LPDIRECTDRAWSURFACE strip = previous;
    if (!HasSize(strip, width, metrics_.panelHeight)) {
        ReleaseObject(strip);
        strip = CreateOffscreen(directDraw_, width, metrics_.panelHeight, DDSD_CKSRCBLT);
    }
    if (!strip)
        return nullptr;
    const DWORD key = ColorToPixel(strip, kStripKeyColour);
    if (key == kNoPixel) {
        strip->Release();
        return nullptr;
    }
    DDBLTFX fill{};
    fill.dwSize = sizeof fill;
    fill.dwFillColor = key;
    strip->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill);
    DDCOLORKEY colourKey{key, key};
    strip->SetColorKey(DDCKEY_SRCBLT, &colourKey);
    SurfaceDc dc(strip);
    if (dc)
        RenderItemStrip(plugin, draw, dc.get(), bitmapDc, first);
    return strip;
}

void PanelRenderer::CopyBackground(HDC dc, const INT area[4])
{
    if (!area)
        return;
    {
        SurfaceDc background(panelSurface_);
        if (background)
            BitBlt(dc, area[0], area[1], area[2], area[3], background.get(), area[0], area[1], SRCCOPY);
    }
    HandOverProcessor();
}

}  // namespace vantoro
