#include "ItemDrawing.h"

#include <ce/gdi.h>
#include <ce/resources.h>
#include <ce/user.h>

#include <algorithm>

namespace vantoro {

namespace {

// A picture's constant alpha: opaque on the selected node, faint elsewhere.
constexpr BYTE kSelectedPictureAlpha = 255;
constexpr BYTE kPictureAlpha = 100;

// A plugin that declines may leave any cell, edges at INT_MIN or INT_MAX
// included. Its edges are held this far from the origin, well beyond any
// surface, so that the frame's, the picture's and the icon's sizes and
// centres stay in the int range; GDI draws only what lies on the surface.
constexpr INT kFarEdge = 1 << 29;

RECT HeldCell(const RECT& cell)
{
    auto hold = [](INT v) { return std::clamp(v, -kFarEdge, kFarEdge); };
    return RECT{hold(cell.left), hold(cell.top), hold(cell.right), hold(cell.bottom)};
}

void DrawFrame(HDC dc, const RECT& outer, const RECT& inner, INT corner, bool selected)
{
    SelectObject(dc, GetStockObject(selected ? BLACK_BRUSH : WHITE_BRUSH));
    RoundRect(dc, outer.left, outer.top, outer.right, outer.bottom, corner, corner);
    SelectObject(dc, GetStockObject(selected ? WHITE_BRUSH : BLACK_BRUSH));
    RoundRect(dc, inner.left, inner.top, inner.right, inner.bottom, corner, corner);
}

// Blends the node's picture into the area (left, top, width x height).
void DrawPicture(HDC dc, HDC bitmapDc, const CVantoroNode& node, const RECT& area, bool selected)
{
    BITMAP picture{};
    if (!GetObjectW(node.Picture, sizeof picture, &picture))
        return;
    const INT pictureWidth = picture.bmWidth;
    const INT pictureHeight = picture.bmHeight;
    HGDIOBJ previous = SelectObject(bitmapDc, node.Picture);
    const INT aw = area.right - area.left;
    const INT ah = area.bottom - area.top;
    RECT to = area;
    if (node.KeepAspect) {
        INT fw = pictureWidth;
        INT fh = pictureHeight;
        FitAspect(aw, ah, fw, fh);
        to.left = area.left + (aw - fw) / 2;
        to.top = area.top + (ah - fh) / 2;
        to.right = to.left + fw;
        to.bottom = to.top + fh;
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, selected ? kSelectedPictureAlpha : kPictureAlpha, 0};
    AlphaBlend(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, bitmapDc, 0, 0, pictureWidth,
               pictureHeight, blend);
    SelectObject(bitmapDc, previous);
}

// The node's icon, or the host's own, centred on the inner tile at its
// default size.
void DrawIcon(HDC dc, const CVantoroNode& node, const RECT& inner)
{
    HICON icon = node.Icon ? node.Icon : LiveDefaultIcon();
    if (!icon)
        return;
    const INT x = inner.left + (inner.right - inner.left - GetSystemMetrics(SM_CXICON)) / 2;
    const INT y = inner.top + (inner.bottom - inner.top - GetSystemMetrics(SM_CYICON)) / 2;
    DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace

INT WINAPI DrawNodeDefault(CVantoroPlugin*, CVantoroNode* node, HDC dc, HDC bitmapDc, RECT* cell, BOOL selected,
                           BYTE*)
{
    if (!node || !cell)
        return 1;
    const LayoutMetrics* live = LiveLayoutMetrics();
    const INT m = live ? live->itemInset : 0;
    const RECT c = HeldCell(*cell);
    const INT t = m / 2 > 0 ? m / 2 : 1;
    const RECT outer{c.left + m, c.top + m, c.right - m, c.bottom - m};
    const RECT inner{outer.left + t, outer.top + t, outer.right - t, outer.bottom - t};
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(selected ? BLACK_PEN : WHITE_PEN));
    HGDIOBJ previousBrush = GetCurrentObject(dc, OBJ_BRUSH);
    DrawFrame(dc, outer, inner, 2 * m, selected);
    if (node->Picture) {
        const RECT area{c.left + 2 * m, c.top + 2 * m, c.right - 2 * m, c.bottom - 2 * m};
        DrawPicture(dc, bitmapDc, *node, area, selected);
    }
    DrawIcon(dc, *node, inner);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    return 1;
}

bool PtInRectInclusive(const RECT* rect, INT x, INT y)
{
    return rect && rect->left <= x && x <= rect->right && rect->top <= y && y <= rect->bottom;
}

void FitAspect(INT boxWidth, INT boxHeight, INT& width, INT& height)
{
    const INT fittedWidth = MulDiv(width, boxHeight, height);
    if (fittedWidth >= 0 && fittedWidth <= boxWidth) {
        width = fittedWidth;
        height = boxHeight;
        return;
    }
    height = MulDiv(height, boxWidth, width);
    width = boxWidth;
}

}  // namespace vantoro
