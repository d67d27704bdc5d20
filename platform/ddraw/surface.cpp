#include "ddraw/surface.h"

#include "ddraw/surface_loss.h"
#include "gdi/canvas.h"
#include "gdi/pixel_format.h"
#include "gdi/pixel_ops.h"
#include "gdi/rect_ops.h"
#include "gdi/window_dc.h"
#include "user/rotation.h"
#include "user/window_pixels.h"

#include <ce/user.h>

#include <cstring>
#include <mutex>
#include <set>

namespace ce {

namespace {

std::mutex& LiveLock()
{
    static std::mutex lock;
    return lock;
}

std::set<Surface*>& Live()
{
    static std::set<Surface*> live;
    return live;
}

RECT Whole(int width, int height) { return RECT{0, 0, width, height}; }

}  // namespace

void LoseDirectDrawSurfaces()
{
    std::lock_guard guard(LiveLock());
    for (Surface* surface : Live())
        surface->Lose();
}

namespace {

// A turned screen loses every surface, as a change of display mode does.
[[maybe_unused]] const bool g_losesSurfacesOnRotation = [] {
    ListenForRotation(LoseDirectDrawSurfaces);
    return true;
}();

}  // namespace

Surface::Surface(int width, int height, int bitsPerPixel, bool primary)
    : width_(width), height_(height), bits_(bitsPerPixel), primary_(primary)
{
    std::lock_guard guard(LiveLock());
    Live().insert(this);
}

Surface::~Surface()
{
    if (dc_)
        DeleteWindowDC(dc_);
    if (clipper_)
        clipper_->Release();
    std::lock_guard guard(LiveLock());
    Live().erase(this);
}

Surface* Surface::CreateOffscreen(int width, int height, int bitsPerPixel, const DDCOLORKEY* sourceKey)
{
    auto pixels = std::make_shared<Bitmap>(width, height, bitsPerPixel, true);
    if (!pixels->Valid())
        return nullptr;
    auto* surface = new Surface(width, height, bitsPerPixel, false);
    surface->pixels_ = std::move(pixels);
    if (sourceKey)
        surface->sourceKey_ = *sourceKey;
    return surface;
}

Surface* Surface::CreatePrimary() { return new Surface(0, 0, 16, true); }

int Surface::Width() const { return primary_ ? GetSystemMetrics(SM_CXSCREEN) : width_; }

int Surface::Height() const { return primary_ ? GetSystemMetrics(SM_CYSCREEN) : height_; }

std::optional<Surface::Target> Surface::Resolve() const
{
    if (!primary_)
        return Target{Pixels(), POINT{}, Whole(width_, height_), nullptr};
    // The primary surface is the screen; its pixels are reachable only as
    // the visible part of the clipper's window.
    HWND window = clipper_ ? clipper_->Window() : nullptr;
    if (!window)
        return std::nullopt;
    auto pixels = GetWindowPixels(window);
    POINT client{0, 0};
    if (!pixels || !ClientToScreen(window, &client))
        return std::nullopt;
    POINT offset{pixels->clientOrigin.x - client.x, pixels->clientOrigin.y - client.y};
    return Target{pixels->buffer, offset, pixels->visibleClip, pixels->onDamage};
}

HRESULT Surface::Check(Surface* source) const
{
    if (lost_ || (source && source->lost_))
        return DDERR_SURFACELOST;
    if (locks_ > 0 || dc_ || (source && (source->locks_ > 0 || source->dc_)))
        return DDERR_SURFACEBUSY;
    return DD_OK;
}

bool Surface::Within(const RECT& rect) const
{
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width_ && rect.bottom <= height_ && !RectEmpty(rect);
}

HRESULT Surface::Fill(const Target& target, const RECT& rect, uint32_t pixel)
{
    Canvas canvas(target.buffer, target.clip, POINT{}, target.onDamage);
    canvas.Fill(RectOffset(rect, target.offset.x, target.offset.y), pixel & (bits_ == 16 ? 0xFFFFu : 0xFFFFFFFFu));
    return DD_OK;
}

// Blits are synchronous here, so DDERR_WASSTILLDRAWING never arises.
HRESULT Surface::Blt(LPRECT dstRect, IDirectDrawSurface* srcInterface, LPRECT srcRectIn, DWORD flags, LPDDBLTFX fx)
{
    auto* src = static_cast<Surface*>(srcInterface);
    if (HRESULT status = Check(src); status != DD_OK)
        return status;
    auto target = Resolve();
    if (!target)
        return DDERR_NOCLIPLIST;
    RECT dst = dstRect ? *dstRect : Whole(Width(), Height());
    if (!primary_ && !Within(dst))
        return DDERR_INVALIDRECT;
    if (flags & DDBLT_COLORFILL)
        return fx ? Fill(*target, dst, fx->dwFillColor) : DDERR_INVALIDPARAMS;
    if (!src || src->primary_ || ((flags & DDBLT_ROP) && !fx))
        return DDERR_INVALIDPARAMS;
    RECT from = srcRectIn ? *srcRectIn : Whole(src->width_, src->height_);
    if (!src->Within(from))
        return DDERR_INVALIDRECT;
    RECT to = RectOffset(dst, target->offset.x, target->offset.y);
    RECT written;
    if ((flags & DDBLT_KEYSRC) && src->sourceKey_ && src->bits_ == target->buffer.bitsPerPixel)
        written = KeyedCopy(target->buffer, to, target->clip, src->Pixels(), from, src->sourceKey_->dwColorSpaceLowValue);
    else if ((flags & DDBLT_ROP) && fx->dwROP != SRCCOPY)
        written = RasterOp(target->buffer, to, target->clip, &src->Pixels(), from, 0, fx->dwROP);
    else
        written = CompositePixels(target->buffer, to, target->clip, src->Pixels(), from, Composite::Copy, 255);
    if (target->onDamage && !RectEmpty(written))
        target->onDamage(written);
    return DD_OK;
}

HRESULT Surface::GetClipper(IDirectDrawClipper** clipper)
{
    if (!clipper)
        return DDERR_INVALIDPARAMS;
    *clipper = clipper_;
    if (!clipper_)
        return DDERR_NOTFOUND;
    clipper_->AddRef();
    return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper)
{
    if (clipper)
        clipper->AddRef();
    if (clipper_)
        clipper_->Release();
    clipper_ = static_cast<Clipper*>(clipper);
    return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (!(flags & DDCKEY_SRCBLT))
        return DDERR_UNSUPPORTED;
    if (key)
        sourceKey_ = *key;
    else
        sourceKey_.reset();
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (!(flags & DDCKEY_SRCBLT) || !key)
        return DDERR_INVALIDPARAMS;
    if (!sourceKey_)
        return DDERR_NOCOLORKEY;
    *key = *sourceKey_;
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format)
{
    if (!format)
        return DDERR_INVALIDPARAMS;
    *format = DDPIXELFORMAT{};
    format->dwSize = sizeof(DDPIXELFORMAT);
    format->dwFlags = DDPF_RGB;
    format->dwRGBBitCount = static_cast<DWORD>(bits_);
    format->dwRBitMask = bits_ == 16 ? 0xF800u : 0xFF0000u;
    format->dwGBitMask = bits_ == 16 ? 0x07E0u : 0x00FF00u;
    format->dwBBitMask = bits_ == 16 ? 0x001Fu : 0x0000FFu;
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (primary_ ? 0 : DDSD_PITCH);
    desc->dwWidth = static_cast<DWORD>(Width());
    desc->dwHeight = static_cast<DWORD>(Height());
    desc->lXPitch = bits_ / 8;
    if (!primary_) {
        desc->lPitch = Pixels().pitch;
        desc->dwSurfaceSize = static_cast<DWORD>(Pixels().pitch * height_);
    }
    if (sourceKey_) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = *sourceKey_;
    }
    desc->ddsCaps.dwCaps = primary_ ? DDSCAPS_PRIMARYSURFACE : 0;
    return GetPixelFormat(&desc->ddpfPixelFormat);
}

HRESULT Surface::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD, HANDLE)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    if (HRESULT status = Check(nullptr); status != DD_OK)
        return status;
    if (primary_)
        return DDERR_UNSUPPORTED;  // the screen belongs to the device server
    RECT area = rect ? *rect : Whole(width_, height_);
    if (!Within(area))
        return DDERR_INVALIDRECT;
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = PixelAddress(Pixels(), area.left, area.top);
    ++locks_;
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT)
{
    if (locks_ == 0)
        return DDERR_NOTLOCKED;
    --locks_;
    return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc)
{
    if (!dc)
        return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (dc_)
        return DDERR_DCALREADYCREATED;
    if (HRESULT status = Check(nullptr); status != DD_OK)
        return status;
    auto target = Resolve();
    if (!target)
        return DDERR_GENERIC;
    WindowDcTarget where{target->buffer, target->offset, target->clip, target->onDamage};
    dc_ = CreateWindowDC(std::move(where));
    *dc = dc_;
    return dc_ ? DD_OK : DDERR_GENERIC;
}

HRESULT Surface::ReleaseDC(HDC dc)
{
    if (!dc_ || dc != dc_)
        return DDERR_INVALIDPARAMS;
    DeleteWindowDC(dc_);
    dc_ = nullptr;
    return DD_OK;
}

// The pixels stay where they are (a device context may still point at
// them); their contents are not kept.
HRESULT Surface::Restore()
{
    if (!lost_)
        return DD_OK;
    if (pixels_)
        std::memset(Pixels().bits, 0, static_cast<size_t>(Pixels().pitch) * height_);
    lost_ = false;
    return DD_OK;
}

}  // namespace ce
