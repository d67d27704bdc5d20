// Paths: lines and arcs joined into figures, as GDI+ joins them: each new
// piece of an open figure starts with a line from the figure's last point.
#include "gdiplus/path.h"
#include "gdiplus/startup.h"

#include <cmath>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// GDI+ measures arc angles on the ellipse as drawn; cairo's arc on a scaled
// circle takes the ellipse's parameter.
double Parameter(double degrees, double rx, double ry)
{
    double a = Radians(degrees);
    double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    // Keep the whole turns of the angle so that sweeps stay in order. The
    // turn count comes from the difference, not from the angle alone: at
    // 180 degrees atan2 answers +pi, and counting from the angle would add a
    // turn too many there.
    return t + 2 * kPi * std::round((a - t) / (2 * kPi));
}

void AddArc(cairo_t* cr, const REAL* v)
{
    double rx = v[2] / 2.0, ry = v[3] / 2.0;
    double start = v[4], sweep = v[5];
    double t0 = Parameter(start, rx, ry);
    double t1 = std::fabs(sweep) >= 360 ? t0 + (sweep > 0 ? 2 * kPi : -2 * kPi) : Parameter(start + sweep, rx, ry);
    while (sweep > 0 && t1 < t0)
        t1 += 2 * kPi;
    while (sweep < 0 && t1 > t0)
        t1 -= 2 * kPi;
    cairo_save(cr);
    cairo_translate(cr, v[0] + rx, v[1] + ry);
    cairo_scale(cr, rx, ry);
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, t0, t1);
    else
        cairo_arc_negative(cr, 0, 0, 1, t0, t1);
    cairo_restore(cr);
}

GpStatus Append(GpPath* path, GpPath::Op op, int points)
{
    if (!path)
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    path->ops.push_back(op);
    path->points += points;
    return Ok;
}

}  // namespace

void GpPath::Replay(cairo_t* cr) const
{
    cairo_new_path(cr);
    bool open = false;
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Kind::Line:
            if (open)
                cairo_line_to(cr, op.v[0], op.v[1]);
            else
                cairo_move_to(cr, op.v[0], op.v[1]);
            cairo_line_to(cr, op.v[2], op.v[3]);
            open = true;
            break;
        case Op::Kind::Arc:
            if (!open)
                cairo_new_sub_path(cr);
            AddArc(cr, op.v);
            open = true;
            break;
        case Op::Kind::Close:
            if (open)
                cairo_close_path(cr);
            open = false;
            break;
        case Op::Kind::Start:
            open = false;
            break;
        }
    }
}

CE_API GpStatus WINAPI GdipCreatePath(GpFillMode fillMode, GpPath** path)
{
    if (!path || (fillMode != FillModeAlternate && fillMode != FillModeWinding))
        return InvalidParameter;
    if (!gdiplus::Started())
        return GdiplusNotInitialized;
    *path = new (std::nothrow) GpPath();
    if (!*path)
        return OutOfMemory;
    (*path)->fillMode = fillMode;
    return Ok;
}

CE_API GpStatus WINAPI GdipDeletePath(GpPath* path)
{
    if (!path)
        return InvalidParameter;
    delete path;
    return Ok;
}

CE_API GpStatus WINAPI GdipStartPathFigure(GpPath* path) { return Append(path, {GpPath::Op::Kind::Start, {}}, 0); }

CE_API GpStatus WINAPI GdipClosePathFigure(GpPath* path) { return Append(path, {GpPath::Op::Kind::Close, {}}, 0); }

CE_API GpStatus WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Append(path, {GpPath::Op::Kind::Line, {x1, y1, x2, y2, 0, 0}}, 2);
}

CE_API GpStatus WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                      REAL sweepAngle)
{
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    // One cubic Bézier per quarter turn, as GDI+ counts the arc's points.
    int quarters = static_cast<int>(std::ceil(std::fmin(std::fabs(sweepAngle), 360.0f) / 90.0));
    return Append(path, {GpPath::Op::Kind::Arc, {x, y, width, height, startAngle, sweepAngle}}, 3 * std::max(quarters, 1) + 1);
}

CE_API GpStatus WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    if (GpStatus s = GdipStartPathFigure(path); s != Ok)
        return s;
    GdipAddPathLine(path, x, y, x + width, y);
    GdipAddPathLine(path, x + width, y, x + width, y + height);
    GdipAddPathLine(path, x + width, y + height, x, y + height);
    return GdipClosePathFigure(path);
}

CE_API GpStatus WINAPI GdipGetPointCount(GpPath* path, INT* count)
{
    if (!path || !count)
        return InvalidParameter;
    *count = path->points;
    return Ok;
}
