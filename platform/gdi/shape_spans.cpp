#include "gdi/shape_spans.h"

#include <algorithm>
#include <cmath>

namespace ce {

namespace {

// Columns cut from the side of ellipse row j (0 = the top row), for an
// ellipse fitting a box of width x height pixels: the pixels whose centres
// lie inside the ellipse are kept.
int CornerInset(int width, int height, int j)
{
    double a = width / 2.0, b = height / 2.0;
    double dy = (j + 0.5 - b) / b;
    double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    int inset = static_cast<int>(std::ceil(a - half - 0.5));
    return std::clamp(inset, 0, width / 2);
}

}  // namespace

ShapeSpans RoundRectSpans(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    ShapeSpans shape;
    shape.top = top;
    int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0)
        return shape;
    cornerWidth = std::clamp(cornerWidth, 0, width);
    cornerHeight = std::clamp(cornerHeight, 0, height);
    shape.rows.resize(static_cast<size_t>(height));
    int cornerRows = cornerWidth > 1 && cornerHeight > 1 ? cornerHeight / 2 : 0;
    for (int j = 0; j < height; ++j) {
        int inset = 0;
        if (j < cornerRows)
            inset = CornerInset(cornerWidth, cornerHeight, j);
        else if (height - 1 - j < cornerRows)
            inset = CornerInset(cornerWidth, cornerHeight, height - 1 - j);
        shape.rows[static_cast<size_t>(j)] = Span{left + inset, right - 1 - inset};
    }
    return shape;
}

Span InteriorOf(const ShapeSpans& shape, size_t row)
{
    if (row == 0 || row + 1 >= shape.rows.size())
        return Span{};
    const Span& here = shape.rows[row];
    const Span& above = shape.rows[row - 1];
    const Span& below = shape.rows[row + 1];
    return Span{std::max({here.left + 1, above.left, below.left}), std::min({here.right - 1, above.right, below.right})};
}

}  // namespace ce
