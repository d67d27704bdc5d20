// Lines: the current position and LineTo, which draws up to but not
// including its end point.
#include "gdi/paint.h"
#include "gdi/pixel_format.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <cstdlib>

using namespace ce;

namespace {

// A dashed one-pixel pen: 18 pixels drawn, 6 left as gaps, restarting with
// every line.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;

struct LinePaint {
    uint32_t pen;
    std::optional<uint32_t> gap;  // dash gaps in opaque mode
    bool dashed;
    int width;
};

void Stamp(Canvas& canvas, int x, int y, int step, const LinePaint& paint)
{
    if (paint.width > 1) {
        // A square of the pen's width, centred on the point.
        int lo = paint.width / 2;
        canvas.Fill(RECT{x - lo, y - lo, x - lo + paint.width, y - lo + paint.width}, paint.pen);
        return;
    }
    bool on = !paint.dashed || step % kDashPeriod < kDashOn;
    if (on)
        canvas.Plot(x, y, paint.pen);
    else if (paint.gap)
        canvas.Plot(x, y, *paint.gap);
}

// Bresenham's walk from (x0, y0) towards (x1, y1), the end point excluded.
void Walk(Canvas& canvas, int x0, int y0, int x1, int y1, const LinePaint& paint)
{
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int steps = dx > dy ? dx : dy;
    int error = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < steps; ++i) {
        Stamp(canvas, x0, y0, i, paint);
        int e = error;
        if (e > -dx) {
            error -= dy;
            x0 += sx;
        }
        if (e < dy) {
            error += dx;
            y0 += sy;
        }
    }
}

}  // namespace

CE_API BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous)
        *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

CE_API BOOL LineTo(HDC handle, int x, int y)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    POINT from = dc->position;
    dc->position = POINT{x, y};
    const Pen& pen = dc->CurrentPen();
    if (pen.style == PS_NULL)
        return TRUE;
    Canvas canvas = dc->Open();
    LinePaint paint{ColorToPixel(canvas.Bpp(), pen.colour), std::nullopt, pen.style == PS_DASH, pen.width};
    if (dc->bkMode == OPAQUE)
        paint.gap = ColorToPixel(canvas.Bpp(), dc->bkColour);
    POINT o = canvas.Origin();
    Walk(canvas, from.x + o.x, from.y + o.y, x + o.x, y + o.y, paint);
    return TRUE;
}
