#include "Shapes.h"

#include "GdiplusBinding.h"

namespace vantoro {

namespace {

// The body's inset from the panel's edges and the corner radius of its
// shapes, in pixels.
constexpr INT kChromeInset = 3;
constexpr INT kChromeRadius = 2;
constexpr ARGB kBodyColour = 0x7F000000;
constexpr ARGB kGlossTopColour = 0x99FFFFFF;
constexpr ARGB kGlossBottomColour = 0x33FFFFFF;
// The gloss gradient starts this far left of the body; its end point takes
// the gloss rectangle's width plus this and its height as coordinates.
constexpr REAL kGlossStartLeft = 20;
constexpr REAL kGlossEndBeyondWidth = 50;

BYTE ShadeChannel(BYTE channel, INT amount)
{
    const INT value = static_cast<INT>(channel) - amount;
    return static_cast<BYTE>(value >= 255 ? 255 : value <= 0 ? 0 : value);
}

struct FloatRect {
    REAL x, y, w, h;
};

FloatRect ToFloat(const RECT& rect)
{
    return {static_cast<REAL>(rect.left), static_cast<REAL>(rect.top), static_cast<REAL>(rect.right - rect.left),
            static_cast<REAL>(rect.bottom - rect.top)};
}

// The top-left corner, the top edge and the top-right corner both shapes
// share.
void AddRoundedTop(const FloatRect& f, GpPath* path, REAL r)
{
    const REAL d = 2 * r;
    GdipAddPathArc(path, f.x, f.y, d, d, 180, 90);
    GdipAddPathLine(path, f.x + r, f.y, f.x + f.w - r, f.y);
    GdipAddPathArc(path, f.x + f.w - d, f.y, d, d, 270, 90);
}

// A path filled with a brush; both are deleted after the fill. A creation
// that failed leaves its handle null and the fill is skipped, so a module
// missing one entry never receives an uninitialised handle.
void FillAndDelete(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    if (brush && path)
        GdipFillPath(graphics, brush, path);
    if (brush)
        GdipDeleteBrush(brush);
    if (path)
        GdipDeletePath(path);
}

void FillBody(GpGraphics* graphics, INT width, INT height)
{
    const RECT body{kChromeInset, kChromeInset, width - kChromeInset, height - kChromeInset};
    GpPath* path = nullptr;
    if (GdipCreatePath(FillModeAlternate, &path) == Ok)
        AddRoundRect(body, path, kChromeRadius);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(kBodyColour, &brush);
    FillAndDelete(graphics, brush, path);
}

void FillGloss(GpGraphics* graphics, INT width, INT height)
{
    // The shift is arithmetic: a panel lower than 6 pixels gives a gloss of
    // no height rather than one below the body.
    const INT glossBottom = (height - 2) - ((height - 6) >> 1);
    const RECT gloss{kChromeInset, kChromeInset, width - kChromeInset, glossBottom};
    GpPath* path = nullptr;
    if (GdipCreatePath(FillModeAlternate, &path) == Ok)
        AddTopRoundRect(gloss, path, kChromeRadius);
    const GpPointF start{kChromeInset - kGlossStartLeft, static_cast<REAL>(kChromeInset)};
    const GpPointF end{static_cast<REAL>(gloss.right - gloss.left) + kGlossEndBeyondWidth,
                       static_cast<REAL>(gloss.bottom - gloss.top)};
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrush(&start, &end, kGlossTopColour, kGlossBottomColour, WrapModeTile, &brush);
    FillAndDelete(graphics, brush, path);
}

}  // namespace

COLORREF ShadeColor(COLORREF colour, INT amount)
{
    const BYTE red = ShadeChannel(GetRValue(colour), amount);
    const BYTE green = ShadeChannel(GetGValue(colour), amount);
    const BYTE blue = ShadeChannel(GetBValue(colour), amount);
    return RGB(red, green, blue);
}

WORD PackRgb565(COLORREF colour)
{
    return static_cast<WORD>((GetRValue(colour) >> 3) << 11 | (GetGValue(colour) >> 2) << 5 | GetBValue(colour) >> 3);
}

GpStatus AddRoundRect(const RECT& rect, GpPath* path, INT radius)
{
    const FloatRect f = ToFloat(rect);
    const REAL r = static_cast<REAL>(radius);
    const REAL d = 2 * r;
    AddRoundedTop(f, path, r);
    GdipAddPathLine(path, f.x + f.w, f.y + r, f.x + f.w, f.y + f.h - r);
    GdipAddPathArc(path, f.x + f.w - d, f.y + f.h - d, d, d, 0, 90);
    GdipAddPathLine(path, f.x + f.w - r, f.y + f.h, f.x + r, f.y + f.h);
    GdipAddPathArc(path, f.x, f.y + f.h - d, d, d, 90, 90);
    GdipAddPathLine(path, f.x, f.y + f.h - r, f.x, f.y + r);
    return GdipClosePathFigure(path);
}

GpStatus AddTopRoundRect(const RECT& rect, GpPath* path, INT radius)
{
    const FloatRect f = ToFloat(rect);
    const REAL r = static_cast<REAL>(radius);
    AddRoundedTop(f, path, r);
    GdipAddPathLine(path, f.x + f.w, f.y + r, f.x + f.w, f.y + f.h);
    GdipAddPathLine(path, f.x + f.w, f.y + f.h, f.x, f.y + f.h);
    GdipAddPathLine(path, f.x, f.y + f.h, f.x, f.y + r);
    return GdipClosePathFigure(path);
}

void DrawPanelChrome(HDC dc, INT width, INT height)
{
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Ok || !graphics)
        return;
    SmoothingMode previous = SmoothingModeDefault;
    GdipGetSmoothingMode(graphics, &previous);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    FillBody(graphics, width, height);
    FillGloss(graphics, width, height);
    GdipSetSmoothingMode(graphics, previous);
    GdipDeleteGraphics(graphics);
}

}  // namespace vantoro
