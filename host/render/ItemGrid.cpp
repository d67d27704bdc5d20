// A page as the content panel shows it: its nodes rendered once into the
// item strip, each frame composed from the strip with the selected node and
// its captions on top, and the message shown while a page has no nodes.
#include "ItemDrawing.h"
#include "PageGeometry.h"
#include "PanelRenderer.h"
#include "SurfaceDc.h"
#include "Surfaces.h"

#include <ce/crt.h>
#include <ce/gdi.h>

#include <cstdlib>

namespace vantoro {

namespace {

constexpr COLORREF kCaptionFill = 0x00FFEAE5;
constexpr COLORREF kTextBackground = 0x00000001;
constexpr COLORREF kCaptionText = 0x00000000;
constexpr COLORREF kMessageText = 0x00FFFFFF;
constexpr BYTE kMessageBandAlpha = 100;
// The band behind a message reaches this far above and below the text.
constexpr INT kMessageBandMargin = 10;
constexpr INT kMessageSideMargin = 5;
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
constexpr UINT kMessageFormat = DT_CENTER | DT_VCENTER;
// The hit and nearest tests reach this many nodes on each side of the
// frame's reference node, so a frame's cost does not grow with the page.
constexpr INT kNodesPerPass = 20;
// Nearest-node distances start out of reach.
constexpr INT kNoAnchor = 500;

HFONT CreateBoldFont(INT height)
{
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&font);
}

// A node's caption field may lack its terminator; it is never read past its
// end.
int CaptionLength(const WCHAR (&text)[40]) { return static_cast<int>(wcsnlen(text, 40)); }

void DrawCaptions(HDC dc, const LayoutMetrics& m, const CVantoroNode& node)
{
    RECT top = TopCaptionBox(m);
    RECT bottom = BottomCaptionBox(m);
    HBRUSH brush = CreateSolidBrush(kCaptionFill);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    Rectangle(dc, top.left, top.top, top.right, top.bottom);
    Rectangle(dc, bottom.left, bottom.top, bottom.right, bottom.bottom);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
    HFONT font = CreateBoldFont(m.titleFontHeight);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, kTextBackground);
    SetTextColor(dc, kCaptionText);
    DrawTextW(dc, node.Title, CaptionLength(node.Title), &top, kCaptionFormat);
    DrawTextW(dc, node.Subtitle, CaptionLength(node.Subtitle), &bottom, kCaptionFormat);
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

// Darkens a full-width band textW x textH centred on the panel, 10 pixels
// taller than the text above and below.
void DrawMessageBand(HDC dc, INT panelWidth, INT y0, INT textWidth, INT textHeight)
{
    HDC band = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, textWidth, textHeight);
    HGDIOBJ previous = SelectObject(band, bitmap);
    RECT whole{0, 0, textWidth, textHeight};
    FillRect(band, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, kMessageBandAlpha, 0};
    AlphaBlend(dc, 0, y0 - kMessageBandMargin, panelWidth, textHeight + 2 * kMessageBandMargin, band, 0, 0,
               textWidth, textHeight, blend);
    SelectObject(band, previous);
    DeleteObject(bitmap);
    DeleteDC(band);
}

// Cuts the strip's part for the frame so that it lies inside both the strip
// and the panel; d is how far the strip's origin lies right of the panel's.
void BlitStrip(LPDIRECTDRAWSURFACE backBuffer, LPDIRECTDRAWSURFACE strip, INT d, INT panelWidth, INT panelHeight)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    strip->GetSurfaceDesc(&desc);
    const INT stripWidth = static_cast<INT>(desc.dwWidth);
    RECT source{-d, 0, panelWidth - d, panelHeight};
    RECT destination{0, 0, panelWidth, panelHeight};
    if (source.left < 0) {
        destination.left -= source.left;
        source.left = 0;
    }
    if (source.right > stripWidth) {
        const INT excess = source.right - stripWidth;
        source.right -= excess;
        destination.right -= excess;
    }
    backBuffer->Blt(&destination, strip, &source, DDBLT_KEYSRC, nullptr);
}

// What one page drawing carries from node to node.
struct FrameVisit {
    const PageFrameInput& in;
    PageFrameOutput& out;
    PFN_DrawNode draw;
    HDC dc;
    BYTE caption = 1;
    CVantoroNode* captionNode = nullptr;
    bool selectedDrawn = false;
};

void DrawWith(PFN_DrawNode draw, CVantoroPlugin* plugin, CVantoroNode* node, HDC dc, HDC bitmapDc, RECT* cell,
              BOOL selected, BYTE* caption)
{
    if (!draw(plugin, node, dc, bitmapDc, cell, selected, caption))
        DrawNodeDefault(plugin, node, dc, bitmapDc, cell, selected, caption);
}

}  // namespace

void PanelRenderer::DrawMessage(const WCHAR* text)
{
    ComposeFrame(0);
    SurfaceDc surfaceDc(backBuffer_);
    if (!surfaceDc || !text)
        return;
    HDC dc = surfaceDc.get();
    const INT pw = PanelWidth(metrics_);
    const INT ph = metrics_.panelHeight;
    HFONT font = CreateBoldFont(ph / 6);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, kTextBackground);
    SetTextColor(dc, kMessageText);
    HGDIOBJ previousFont = SelectObject(dc, font);
    RECT extent{0, 0, pw, ph};
    DrawTextW(dc, text, -1, &extent, DT_CALCRECT | kMessageFormat);
    const INT textWidth = extent.right - extent.left;
    const INT textHeight = extent.bottom - extent.top;
    const INT x0 = (pw - textWidth) / 2;
    const INT y0 = (ph - textHeight) / 2;
    DrawMessageBand(dc, pw, y0, textWidth, textHeight);
    RECT box{x0 - kMessageSideMargin, y0 - kMessageBandMargin, x0 + textWidth + kMessageSideMargin,
             y0 + textHeight + kMessageBandMargin};
    DrawTextW(dc, text, -1, &box, kMessageFormat);
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

void PanelRenderer::RenderItemStrip(CVantoroPlugin* plugin, PFN_DrawNode drawFunction, HDC dc, HDC bitmapDc,
                                    CVantoroNode* firstNode)
{
    ComposeFrame(0);
    PFN_DrawNode draw = drawFunction ? drawFunction : DrawNodeDefault;
    BYTE caption = 1;  // nobody reads it while the strip is drawn
    CVantoroNode* node = firstNode;
    for (INT i = 0; node && i < kItemStripCapacity; ++i, node = node->Next) {
        RECT cell = CellRect(metrics_, i, 0);
        DrawWith(draw, plugin, node, dc, bitmapDc, &cell, FALSE, &caption);
    }
}

namespace {

// Tests and draws the node at row position k. Without a strip every node in
// view is drawn here; with one, only the selected node is.
void VisitNode(FrameVisit& v, const LayoutMetrics& m, CVantoroNode* node, INT k)
{
    const PageFrameInput& in = v.in;
    const INT centre = m.cellWidth / 2 + kRowMargin + k * m.cellWidth + in.scroll;
    if (std::abs(centre) < std::abs(v.out.anchorOffset)) {
        v.out.anchorOffset = -in.scroll;
        v.out.nearest = node;
    }
    RECT cell = CellRect(m, k, in.scroll);
    const RECT zone = TapZone(m, cell);
    if (PtInRectInclusive(&zone, in.pen.x, in.pen.y))
        v.out.hit = node;
    if (node->Index == in.selectedIndex && !v.selectedDrawn) {
        DrawWith(v.draw, in.plugin, node, v.dc, in.bitmapDc, &cell, TRUE, &v.caption);
        v.captionNode = node;
        v.selectedDrawn = true;
    } else if (!in.strip && cell.right > 0 && cell.left < PanelWidth(m)) {
        BYTE unread = 1;
        DrawWith(v.draw, in.plugin, node, v.dc, in.bitmapDc, &cell, FALSE, &unread);
    }
}

}  // namespace

bool PanelRenderer::DrawPage(const PageFrameInput& in, PageFrameOutput& out)
{
    ComposeFrame(0);
    CVantoroNode* const reference = in.referenceNode;
    if (!reference)
        return false;
    if (in.strip && backBuffer_)
        BlitStrip(backBuffer_, in.strip, in.scroll - metrics_.cellWidth * reference->Index, PanelWidth(metrics_),
                  metrics_.panelHeight);
    out = PageFrameOutput{};
    out.anchorOffset = kNoAnchor;
    SurfaceDc dc(backBuffer_);
    FrameVisit v{in, out, in.draw ? in.draw : DrawNodeDefault, dc.get()};
    v.captionNode = reference;
    CVantoroNode* node = reference;
    for (INT i = 0; node && i < kNodesPerPass; ++i, node = node->Prev)
        VisitNode(v, metrics_, node, -i);
    node = reference->Next;
    for (INT i = 1; node && i <= kNodesPerPass; ++i, node = node->Next)
        VisitNode(v, metrics_, node, i);
    if (v.caption && dc)
        DrawCaptions(dc.get(), metrics_, *v.captionNode);
    return true;
}

}  // namespace vantoro
