// Icons drawn at run time: one shape in one colour on a clear ground, at the
// platform's icon size.
#pragma once

#include <ce/types.h>

// Draws the shape into box in the given colour.
using ShapePainter = void (*)(HDC dc, const RECT& box, COLORREF colour);

HICON CreateShapeIcon(ShapePainter paint, COLORREF colour);

// An icon with no visible pixel. The host's default drawing puts an icon
// over every node's picture, its own when the node has none; a node whose
// picture is all it shows carries this one.
inline HICON CreateClearIcon()
{
    return CreateShapeIcon(nullptr, 0);
}
