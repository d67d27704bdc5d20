#include "ddraw/direct_draw.h"

#include "ddraw/clipper.h"
#include "ddraw/surface.h"
#include "gdi/pixel_format.h"

#include <ce/user.h>

#include <cstring>

namespace ce {

namespace {

// The longest side an off-screen surface may have, in pixels: long enough
// for a strip of a hundred VGA-sized list cells side by side.
constexpr DWORD kMaxSurfaceSide = 16384;

SIZE ScreenSize()
{
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A pixel format asked for at creation: 16-bit RGB 565 or 32-bit RGB.
int RequestedBits(const DDSURFACEDESC& desc)
{
    if (!(desc.dwFlags & DDSD_PIXELFORMAT))
        return kDisplayBitsPerPixel;
    DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    return bits == 16 || bits == 32 ? static_cast<int>(bits) : 0;
}

}  // namespace

HRESULT DirectDraw::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer)
{
    if (!clipper || outer)
        return DDERR_INVALIDPARAMS;
    *clipper = new Clipper();
    return DD_OK;
}

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** surface, IUnknown* outer)
{
    if (!desc || !surface || outer || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if ((desc->dwFlags & DDSD_CAPS) && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
        *surface = Surface::CreatePrimary();
        return DD_OK;
    }
    int bits = RequestedBits(*desc);
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc->dwWidth == 0 ||
        desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide || desc->dwHeight > kMaxSurfaceSide || bits == 0)
        return DDERR_INVALIDPARAMS;
    const DDCOLORKEY* key = (desc->dwFlags & DDSD_CKSRCBLT) ? &desc->ddckCKSrcBlt : nullptr;
    *surface = Surface::CreateOffscreen(static_cast<int>(desc->dwWidth), static_cast<int>(desc->dwHeight), bits, key);
    return *surface ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT DirectDraw::GetDisplayMode(LPDDSURFACEDESC desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof(DDSURFACEDESC);
    SIZE screen = ScreenSize();
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(screen.cx);
    desc->dwHeight = static_cast<DWORD>(screen.cy);
    desc->ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    window_ = window;
    level_ = flags;
    return DD_OK;
}

}  // namespace ce

CE_API HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer)
{
    if (!directDraw || outer || driver)
        return DDERR_INVALIDPARAMS;
    *directDraw = new ce::DirectDraw();
    return DD_OK;
}
