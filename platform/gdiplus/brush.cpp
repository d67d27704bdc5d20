// Brushes: solid colours and linear gradients with their wrap modes.
#include "gdiplus/brush.h"
#include "gdiplus/startup.h"

#include <new>

namespace {

void AddStop(cairo_pattern_t* pattern, double offset, ARGB c)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                      (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

cairo_extend_t Extend(GpWrapMode wrap)
{
    switch (wrap) {
    case WrapModeTile:
        return CAIRO_EXTEND_REPEAT;
    case WrapModeClamp:
        return CAIRO_EXTEND_PAD;
    default:
        return CAIRO_EXTEND_REFLECT;
    }
}

}  // namespace

void GpBrush::Apply(cairo_t* cr) const
{
    if (kind == Kind::Solid) {
        cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                              (colour & 0xFF) / 255.0, (colour >> 24) / 255.0);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(from.X, from.Y, to.X, to.Y);
    AddStop(pattern, 0, fromColour);
    AddStop(pattern, 1, toColour);
    cairo_pattern_set_extend(pattern, Extend(wrap));
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

CE_API GpStatus WINAPI GdipCreateSolidFill(ARGB colour, GpSolidFill** brush)
{
    if (!brush)
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    *brush = new (std::nothrow) GpBrush{GpBrush::Kind::Solid, colour};
    return *brush ? Ok : OutOfMemory;
}

CE_API GpStatus WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB colour1, ARGB colour2,
                                           GpWrapMode wrapMode, GpLineGradient** brush)
{
    if (!point1 || !point2 || !brush || wrapMode < WrapModeTile || wrapMode > WrapModeClamp)
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    if (point1->X == point2->X && point1->Y == point2->Y)
        return OutOfMemory;  // GDI+'s answer for a gradient of no length
    *brush = new (std::nothrow) GpBrush{GpBrush::Kind::Linear, 0, *point1, *point2, colour1, colour2, wrapMode};
    return *brush ? Ok : OutOfMemory;
}

CE_API GpStatus WINAPI GdipDeleteBrush(GpBrush* brush)
{
    if (!brush)
        return InvalidParameter;
    delete brush;
    return Ok;
}
