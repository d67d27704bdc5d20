// A DirectDraw surface: off-screen pixels of its own, or the primary
// surface, whose pixels are the windows' and which it reaches through its
// clipper's window.
#pragma once

#include "ddraw/clipper.h"
#include "ddraw/com_object.h"
#include "gdi/bitmap.h"

#include <ce/ddraw.h>

#include <functional>
#include <memory>
#include <optional>

namespace ce {

class Surface final : public ComObject<IDirectDrawSurface> {
public:
    // Null when the pixels cannot be allocated.
    static Surface* CreateOffscreen(int width, int height, int bitsPerPixel, const DDCOLORKEY* sourceKey);
    static Surface* CreatePrimary();

    HRESULT AlphaBlt(LPRECT dst, IDirectDrawSurface* src, LPRECT srcRect, DWORD flags, LPDDALPHABLTFX fx) override;
    HRESULT Blt(LPRECT dst, IDirectDrawSurface* src, LPRECT srcRect, DWORD flags, LPDDBLTFX fx) override;
    HRESULT GetClipper(IDirectDrawClipper** clipper) override;
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override;
    HRESULT IsLost() override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT Unlock(LPRECT rect) override;

    void Lose() { lost_ = true; }

private:
    // Where a blit into this surface writes: surface coordinates plus offset
    // are buffer coordinates; nothing outside clip is written.
    struct Target {
        PixelBuffer buffer;
        POINT offset{};
        RECT clip{};
        std::function<void(const RECT&)> onDamage;
    };

    Surface(int width, int height, int bitsPerPixel, bool primary);
    ~Surface() override;

    std::optional<Target> Resolve() const;
    HRESULT Check(Surface* source) const;
    bool Within(const RECT& rect) const;
    int Bits() const { return bits_; }
    // The primary surface is as large as the screen is now.
    int Width() const;
    int Height() const;
    const PixelBuffer& Pixels() const { return pixels_->Buffer(); }
    HRESULT Fill(const Target& target, const RECT& rect, uint32_t pixel);

    int width_, height_, bits_;
    bool primary_;
    std::shared_ptr<Bitmap> pixels_;  // null for the primary surface
    bool lost_ = false;
    int locks_ = 0;
    HDC dc_ = nullptr;
    std::optional<DDCOLORKEY> sourceKey_;
    Clipper* clipper_ = nullptr;
};

}  // namespace ce
