// The panel's background, the composition of each frame from it and the
// screen snapshot, and the frame's single blit to the screen with its
// recovery from lost surfaces.
#include "PanelRenderer.h"
#include "RegistryLayout.h"
#include "Shapes.h"
#include "SurfaceDc.h"

#include <ce/gdi.h>
#include <ce/user.h>

#include <initializer_list>

namespace vantoro {

namespace {

// How much of the screen shows through the tint: 112 of 255.
constexpr BYTE kSnapshotAlpha = 112;

void CopyRect(LPDIRECTDRAWSURFACE to, LPDIRECTDRAWSURFACE from, RECT rect)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwROP = SRCCOPY;
    to->Blt(&rect, from, &rect, DDBLT_ROP, &fx);
}

void TakeScreenSnapshot(LPDIRECTDRAWSURFACE snapshot, INT srcX, INT srcY, INT width, INT height)
{
    SurfaceDc dc(snapshot);
    if (!dc)
        return;
    HDC screen = GetDC(nullptr);
    StretchBlt(dc.get(), 0, 0, width, height, screen, srcX, srcY, width, height, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

void FillRect565(LPDIRECTDRAWSURFACE surface, RECT rect, WORD pixel)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = pixel;
    surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

void BlendSnapshot(LPDIRECTDRAWSURFACE panel, LPDIRECTDRAWSURFACE snapshot, RECT rect)
{
    DDALPHABLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.ddargbScaleFactors = DDARGB{0, 0, 0, kSnapshotAlpha};
    panel->AlphaBlt(&rect, snapshot, &rect, 0, &fx);
}

// The content window's client area, on the screen and in itself.
void PresentationRects(HWND window, RECT& onScreen, RECT& source)
{
    GetClientRect(window, &source);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    onScreen = source;
    OffsetRect(&onScreen, origin.x, origin.y);
}

}  // namespace

INT PanelRenderer::BuildPanelBackground(COLORREF colour, INT srcX, INT srcY, INT width, INT height, bool keepSnapshot)
{
    if (!panelSurface_ || !screenSnapshot_)
        return 1;
    if (!keepSnapshot)
        TakeScreenSnapshot(screenSnapshot_, srcX, srcY, width, height);
    const RECT area{0, 0, width, height};
    FillRect565(panelSurface_, area, PackRgb565(ShadeColor(colour, kHighlightShade)));
    BlendSnapshot(panelSurface_, screenSnapshot_, area);
    SurfaceDc dc(panelSurface_);
    if (dc)
        DrawPanelChrome(dc.get(), width - metrics_.tabStripWidth, height);
    return 1;
}

// The panel is uncovered from the tab strip's side and stays where it is;
// the rest of the window shows the screen as it was.
void PanelRenderer::ComposeFrame(INT offset)
{
    if (!backBuffer_)
        return;
    RECT window{};
    GetWindowRect(window_, &window);
    const INT w = window.right - window.left;
    const INT h = window.bottom - window.top;
    if (settings_.tabAlignment == kTabAlignmentRight) {
        CopyRect(backBuffer_, panelSurface_, RECT{offset, 0, w, h});
        CopyRect(backBuffer_, screenSnapshot_, RECT{0, 0, offset, h});
    } else {
        CopyRect(backBuffer_, panelSurface_, RECT{0, 0, w - offset, h});
        CopyRect(backBuffer_, screenSnapshot_, RECT{w - offset, 0, w, h});
    }
}

bool PanelRenderer::PresentFrame(HWND window)
{
    if (!primarySurface_)
        return false;
    for (;;) {
        RECT onScreen{};
        RECT source{};
        PresentationRects(window, onScreen, source);
        const HRESULT status = primarySurface_->Blt(&onScreen, backBuffer_, &source, 0, nullptr);
        if (status == DDERR_WASSTILLDRAWING)
            continue;
        if (status == DDERR_SURFACELOST)
            return RestoreAfterLoss();
        if (status == DDERR_SURFACEBUSY)
            primarySurface_->Unlock(nullptr);
        return false;
    }
}

// Restores what the next frame is composed from and presented to. The back
// buffer is restored too: every frame rewrites it, and a lost back buffer
// would fail every later frame.
bool PanelRenderer::RestoreAfterLoss()
{
    for (LPDIRECTDRAWSURFACE surface : {primarySurface_, panelSurface_, screenSnapshot_})
        if (!surface || surface->Restore() != DD_OK)
            return false;
    if (backBuffer_)
        backBuffer_->Restore();
    return true;
}

void PanelRenderer::RebuildBackground()
{
    BuildPanelBackground(0, 0, 0, metrics_.screenWidth, metrics_.usableHeight, false);
}

}  // namespace vantoro
