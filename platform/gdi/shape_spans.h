// The rows of a filled shape as inclusive [left, right] spans, and the
// outline a one-pixel pen draws around it: the shape's pixels with a
// neighbour above, below, left or right outside the shape. Rectangles and
// rounded rectangles are both built this way, so their edges agree.
#pragma once

#include <ce/types.h>

#include <vector>

namespace ce {

struct Span {
    int left = 0;
    int right = -1;  // inclusive; right < left is an empty row
    bool Empty() const { return right < left; }
};

struct ShapeSpans {
    int top = 0;
    std::vector<Span> rows;
};

// The figure covering columns left..right-1 and rows top..bottom-1 whose
// corners are quarters of an ellipse cornerWidth x cornerHeight pixels
// (0 for square corners).
ShapeSpans RoundRectSpans(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

// For one row: the interior (pixels of the row not on the outline).
Span InteriorOf(const ShapeSpans& shape, size_t row);

}  // namespace ce
