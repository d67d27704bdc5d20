// Filled rectangles, outlined rectangles and rounded rectangles, pixels, and
// the colours and modes of a device context.
#include "gdi/gdi_object_table.h"
#include "gdi/paint.h"
#include "gdi/pixel_format.h"
#include "gdi/shape_spans.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace ce;

namespace {

bool SameSpan(const Span& a, const Span& b)
{
    return (a.Empty() && b.Empty()) || (a.left == b.left && a.right == b.right);
}

// Fills columns of `span` on rows top..bottom-1.
void FillRows(Canvas& canvas, const Span& span, int top, int bottom, uint32_t pixel)
{
    if (!span.Empty())
        canvas.Fill(RECT{span.left, top, span.right + 1, bottom}, pixel);
}

// Rows that repeat the row above (the straight sides of a figure) are filled
// as one rectangle, so a figure costs a few calls per corner row rather than
// a few per row.
void FillSpans(Canvas& canvas, const ShapeSpans& shape, uint32_t pixel)
{
    for (size_t i = 0, end = 0; i < shape.rows.size(); i = end) {
        for (end = i + 1; end < shape.rows.size() && SameSpan(shape.rows[end], shape.rows[i]);)
            ++end;
        FillRows(canvas, shape.rows[i], shape.first + static_cast<int>(i), shape.first + static_cast<int>(end), pixel);
    }
}

// The part of rows top..bottom-1 of `outer` not covered by `inner`, at most
// two segments a row.
void FillDifference(Canvas& canvas, int top, int bottom, const Span& outer, const Span& inner, uint32_t pixel)
{
    if (outer.Empty())
        return;
    if (inner.Empty()) {
        FillRows(canvas, outer, top, bottom, pixel);
        return;
    }
    FillRows(canvas, Span{outer.left, std::min(outer.right, inner.left - 1)}, top, bottom, pixel);
    FillRows(canvas, Span{std::max(outer.left, inner.right + 1), outer.right}, top, bottom, pixel);
}

Span RowAt(const ShapeSpans& shape, int y)
{
    int i = y - shape.first;
    if (i < 0 || i >= static_cast<int>(shape.rows.size()))
        return Span{};
    return shape.rows[static_cast<size_t>(i)];
}

// One-pixel pen: the brush fills each row's interior, the pen the rest. The
// two never overlap, so runs of equal rows are filled at once.
void DrawThin(Canvas& canvas, const ShapeSpans& shape, std::optional<uint32_t> brush, uint32_t pen)
{
    for (size_t i = 0, end = 0; i < shape.rows.size(); i = end) {
        const Span interior = InteriorOf(shape, i);
        for (end = i + 1; end < shape.rows.size() && SameSpan(shape.rows[end], shape.rows[i]) &&
                          SameSpan(InteriorOf(shape, end), interior);)
            ++end;
        const int top = shape.first + static_cast<int>(i);
        const int bottom = shape.first + static_cast<int>(end);
        if (brush)
            FillRows(canvas, interior, top, bottom, *brush);
        FillDifference(canvas, top, bottom, shape.rows[i], interior, pen);
    }
}

// A pen of width w is centred on the one-pixel outline: w / 2 pixels
// outside it and the rest on and inside it.
void DrawWide(Canvas& canvas, const Box64& box, int64_t cw, int64_t ch, int width, std::optional<uint32_t> brush,
              uint32_t pen)
{
    const int64_t out = width / 2, in = (width - 1) / 2 + 1;
    ShapeSpans outer = RoundRectSpans(Box64{box.left - out, box.top - out, box.right + out, box.bottom + out},
                                      cw + 2 * out, ch + 2 * out, canvas.Clip());
    ShapeSpans inner = RoundRectSpans(Box64{box.left + in, box.top + in, box.right - in, box.bottom - in}, cw - 2 * in,
                                      ch - 2 * in, canvas.Clip());
    if (brush)
        FillSpans(canvas, inner, *brush);
    for (size_t i = 0; i < outer.rows.size(); ++i) {
        int y = outer.first + static_cast<int>(i);
        FillDifference(canvas, y, y + 1, outer.rows[i], RowAt(inner, y), pen);
    }
}

// Edges, corners and pens are worked out in 64 bits: a program may give
// any int, and a wide pen or an origin moves an edge beyond that range.
BOOL DrawFigure(HDC handle, const RECT& logical, int64_t cw, int64_t ch)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Canvas canvas = dc->Open();
    Box64 box = ToBox(logical, canvas.Origin());
    if (box.left > box.right)
        std::swap(box.left, box.right);
    if (box.top > box.bottom)
        std::swap(box.top, box.bottom);
    const RECT& clip = canvas.Clip();
    const Pen& pen = dc->CurrentPen();
    std::optional<uint32_t> brush;
    if (auto colour = BrushColour(dc->CurrentBrush()))
        brush = ColorToPixel(canvas.Bpp(), *colour);
    uint32_t penPixel = ColorToPixel(canvas.Bpp(), pen.colour);
    if (pen.style == PS_NULL) {
        // Without a pen the figure is one pixel smaller each way.
        if (brush)
            FillSpans(canvas, RoundRectSpans(Box64{box.left, box.top, box.right - 1, box.bottom - 1}, cw, ch, clip),
                      *brush);
    } else if (pen.width == 1) {
        DrawThin(canvas, RoundRectSpans(box, cw, ch, clip), brush, penPixel);
    } else {
        DrawWide(canvas, box, cw, ch, pen.width, brush, penPixel);
    }
    return TRUE;
}

}  // namespace

CE_API int FillRect(HDC handle, const RECT* rect, HBRUSH brush)
{
    auto dc = GetDc(handle);
    auto colour = BrushColour(brush);
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!colour)
        return 0;
    Canvas canvas = dc->Open();
    canvas.Fill(ClipBox(ToBox(*rect, canvas.Origin()), canvas.Clip()), ColorToPixel(canvas.Bpp(), *colour));
    return 1;
}

CE_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return DrawFigure(dc, RECT{left, top, right, bottom}, 0, 0);
}

CE_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    return DrawFigure(dc, RECT{left, top, right, bottom}, std::llabs(ellipseWidth), std::llabs(ellipseHeight));
}

// Answers the colour the pixel took, read back: a section with a colour
// table holds the nearest colour it has.
CE_API COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    auto dc = GetDc(handle);
    if (!dc)
        return static_cast<COLORREF>(-1);
    {
        Canvas canvas = dc->Open();
        int bx = SaturateInt(int64_t{x} + canvas.Origin().x), by = SaturateInt(int64_t{y} + canvas.Origin().y);
        if (!canvas.Contains(bx, by))
            return static_cast<COLORREF>(-1);
        canvas.Plot(bx, by, ColorToPixel(canvas.Bpp(), colour));
    }
    return GetPixel(handle, x, y);
}

CE_API COLORREF GetPixel(HDC handle, int x, int y)
{
    auto dc = GetDc(handle);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas = dc->Open();
    int bx = SaturateInt(int64_t{x} + canvas.Origin().x), by = SaturateInt(int64_t{y} + canvas.Origin().y);
    if (!canvas.Contains(bx, by))
        return CLR_INVALID;
    return PixelToColor(canvas.Bpp(), ReadPixel(canvas.Buffer(), bx, by));
}

CE_API HBRUSH CreateSolidBrush(COLORREF colour)
{
    return static_cast<HBRUSH>(GdiObjectTable::Instance().Insert(std::make_shared<Brush>(colour, false)));
}

CE_API HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(GdiObjectTable::Instance().Insert(std::make_shared<Pen>(style, width, colour)));
}

#define CE_DC_PROPERTY(Setter, Getter, Type, field, failure)      \
    CE_API Type Setter(HDC handle, Type value)                    \
    {                                                             \
        auto dc = GetDc(handle);                                  \
        if (!dc)                                                  \
            return failure;                                       \
        return std::exchange(dc->field, value);                   \
    }                                                             \
    CE_API Type Getter(HDC handle)                                \
    {                                                             \
        auto dc = GetDc(handle);                                  \
        return dc ? dc->field : failure;                          \
    }

CE_DC_PROPERTY(SetTextColor, GetTextColor, COLORREF, textColour, CLR_INVALID)
CE_DC_PROPERTY(SetBkColor, GetBkColor, COLORREF, bkColour, CLR_INVALID)

CE_API int SetBkMode(HDC handle, int mode)
{
    auto dc = GetDc(handle);
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(dc->bkMode, mode);
}

CE_API int GetBkMode(HDC handle)
{
    auto dc = GetDc(handle);
    return dc ? dc->bkMode : 0;
}
