// The panel's background, the composition of each frame from it and the
// screen snapshot, and the frame's single blit to the screen with its
// recovery from lost surfaces.
#include "RegistryLayout.h"
#include "Shapes.h"
#include "SurfaceDc.h"
#include "Vantoro.h"

#include <ce/gdi.h>
#include <ce/user.h>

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

// Restores what the next frame is composed from and presented to. The back
// buffer is restored too: every frame rewrites it, and a lost back buffer
// would fail every later frame.
bool RestoreAfterLoss(CVantoro& host)
{
    for (LPDIRECTDRAWSURFACE surface : {host.primarySurface, host.panelSurface, host.screenSnapshot})
        if (!surface || surface->Restore() != DD_OK)
            return false;
    if (host.backBuffer)
        host.backBuffer->Restore();
    return true;
}

// A lost item strip has lost its drawing; the page's nodes are drawn into a
// new one while the page still holds them.
void RecoverItemStrip(CVantoro& host)
{
    ContentPage& page = host.page;
    if (!page.itemStrip || page.itemStrip->IsLost() == DD_OK)
        return;
    page.itemStrip->Release();
    page.itemStrip = nullptr;
    if (page.firstNode && page.nodeCount >= 2)
        host.BuildItemStrip(page.firstNode, page.nodeCount);
}

}  // namespace

INT CVantoro::BuildPanelBackground(COLORREF colour, INT srcX, INT srcY, INT width, INT height, bool keepSnapshot)
{
    if (!panelSurface || !screenSnapshot)
        return 1;
    if (!keepSnapshot)
        TakeScreenSnapshot(screenSnapshot, srcX, srcY, width, height);
    const RECT area{0, 0, width, height};
    FillRect565(panelSurface, area, PackRgb565(ShadeColor(colour, kHighlightShade)));
    BlendSnapshot(panelSurface, screenSnapshot, area);
    SurfaceDc dc(panelSurface);
    if (dc)
        DrawPanelChrome(dc.get(), width - metrics.tabStripWidth, height);
    return 1;
}

// The panel is uncovered from the tab strip's side and stays where it is;
// the rest of the window shows the screen as it was.
void CVantoro::ComposeFrame(INT offset)
{
    if (!backBuffer)
        return;
    RECT window{};
    GetWindowRect(contentWindow, &window);
    const INT w = window.right - window.left;
    const INT h = window.bottom - window.top;
    if (settings.tabAlignment == kTabAlignmentRight) {
        CopyRect(backBuffer, panelSurface, RECT{offset, 0, w, h});
        CopyRect(backBuffer, screenSnapshot, RECT{0, 0, offset, h});
    } else {
        CopyRect(backBuffer, panelSurface, RECT{0, 0, w - offset, h});
        CopyRect(backBuffer, screenSnapshot, RECT{w - offset, 0, w, h});
    }
}

void CVantoro::PresentFrame(HWND window)
{
    if (!primarySurface)
        return;
    for (;;) {
        RECT onScreen{};
        RECT source{};
        PresentationRects(window, onScreen, source);
        const HRESULT status = primarySurface->Blt(&onScreen, backBuffer, &source, 0, nullptr);
        if (status == DDERR_WASSTILLDRAWING)
            continue;
        if (status == DDERR_SURFACELOST && RestoreAfterLoss(*this)) {
            RecoverItemStrip(*this);
            BuildPanelBackground(0, 0, 0, metrics.screenWidth, metrics.usableHeight, false);
        } else if (status == DDERR_SURFACEBUSY) {
            primarySurface->Unlock(nullptr);
        }
        return;
    }
}

}  // namespace vantoro
