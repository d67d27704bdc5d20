// A rounded rectangle as a path: four corner arcs joined by lines, the way
// the host draws its frames.
#pragma once

#include <ce/gdiplus.h>

namespace ce::test {

inline void AddRoundRect(GpPath* path, REAL x, REAL y, REAL w, REAL h, REAL r)
{
    const REAL d = 2 * r;
    GdipAddPathArc(path, x, y, d, d, 180, 90);
    GdipAddPathLine(path, x + r, y, x + w - r, y);
    GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    GdipAddPathLine(path, x + w, y + r, x + w, y + h - r);
    GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathLine(path, x + w - r, y + h, x + r, y + h);
    GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
    GdipAddPathLine(path, x, y + h - r, x, y + r);
    GdipClosePathFigure(path);
}

}  // namespace ce::test
