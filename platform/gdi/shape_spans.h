// The rows of a filled shape as inclusive [left, right] spans, and the
// outline a one-pixel pen draws around it: the shape's pixels with a
// neighbour above, below, left or right outside the shape. Rectangles and
// rounded rectangles are both built this way, so their edges agree.
//
// A program may give a figure of any int size, so only the rows a clip can
// show are built: a call costs what its visible part costs.
#pragma once

#include "gdi/rect_ops.h"

#include <ce/types.h>

#include <cstdint>
#include <vector>

namespace ce {

struct Span {
    int left = 0;
    int right = -1;  // inclusive; right < left is an empty row
    bool Empty() const { return right < left; }
};

struct ShapeSpans {
    int64_t top = 0, bottom = 0;  // the whole figure's rows, bottom exclusive
    int first = 0;                // the row of rows[0]
    // The figure's rows within the clip and one row either side of it (their
    // neighbours decide the outline). Columns are held to one pixel either
    // side of the clip, which keeps what a visible pixel belongs to.
    std::vector<Span> rows;
};

// The figure covering columns box.left..box.right-1 and rows
// box.top..box.bottom-1 whose corners are quarters of an ellipse
// cornerWidth x cornerHeight pixels (0 for square corners), built for the
// rows and columns of clip.
ShapeSpans RoundRectSpans(const Box64& box, int64_t cornerWidth, int64_t cornerHeight, const RECT& clip);

// For one kept row: the interior (pixels of the row not on the outline).
// Empty for the figure's first and last rows and for a kept row whose
// neighbour lies beyond the clip.
Span InteriorOf(const ShapeSpans& shape, size_t row);

}  // namespace ce
