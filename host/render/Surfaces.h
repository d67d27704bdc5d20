// The DirectDraw side of the content panel: how a colour becomes a surface
// pixel, and how large the per-page item strip may be.
#pragma once

#include "LayoutMetrics.h"

#include <ce/ddraw.h>
#include <ce/types.h>

namespace vantoro {

// The answer of ColorToPixel when it has no pixel value to give.
inline constexpr DWORD kNoPixel = 0xFFFFFFFFu;

// The value a surface stores for a 0x00BBGGRR colour, in whatever format the
// surface has: GDI writes the colour into pixel (0, 0) and the locked
// surface is read back; the pixel is put back afterwards. kNoPixel for the
// invalid colour 0xFFFFFFFF and when the surface cannot be drawn on or
// locked.
DWORD ColorToPixel(LPDIRECTDRAWSURFACE surface, COLORREF colour);

// The side in pixels of the square panel surfaces (background, back buffer,
// snapshot) for a layout: the screen's longer side.
INT PanelSurfaceSide(const LayoutMetrics& metrics);

// The item strip holds the cells of a page's first nodes only.
inline constexpr INT kItemStripCapacity = 100;

// Width in pixels of the item strip for a page of count nodes: a cell and an
// inset for each node the strip holds; 0 when that is no usable width.
INT ItemStripWidth(const LayoutMetrics& metrics, INT count);

}  // namespace vantoro
