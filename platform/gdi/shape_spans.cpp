#include "gdi/shape_spans.h"

#include <algorithm>
#include <cmath>

namespace ce {

namespace {

// Columns cut from the side of ellipse row j (0 = the top row), for an
// ellipse fitting a box of width x height pixels: the pixels whose centres
// lie inside the ellipse are kept.
int64_t CornerInset(int64_t width, int64_t height, int64_t j)
{
    double a = static_cast<double>(width) / 2.0, b = static_cast<double>(height) / 2.0;
    double dy = (static_cast<double>(j) + 0.5 - b) / b;
    double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    double inset = std::ceil(a - half - 0.5);
    return std::clamp(static_cast<int64_t>(std::max(inset, 0.0)), int64_t{0}, width / 2);
}

// A span's columns held to [clip.left - 2, clip.right + 1]: beyond that no
// clipped pixel, nor the interior arithmetic one column in, can tell the
// difference. An empty span stays empty.
Span HeldSpan(int64_t left, int64_t right, const RECT& clip)
{
    auto hold = [&](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, int64_t{clip.left} - 2, int64_t{clip.right} + 1));
    };
    Span span{hold(left), hold(right)};
    if (right < left)
        span.right = span.left - 1;
    return span;
}

}  // namespace

ShapeSpans RoundRectSpans(const Box64& box, int64_t cornerWidth, int64_t cornerHeight, const RECT& clip)
{
    ShapeSpans shape;
    shape.top = box.top;
    shape.bottom = box.bottom;
    const int64_t width = box.right - box.left, height = box.bottom - box.top;
    const int64_t first = std::max(box.top, int64_t{clip.top} - 1);
    const int64_t last = std::min(box.bottom, int64_t{clip.bottom} + 1);
    if (width <= 0 || height <= 0 || RectEmpty(clip) || first >= last)
        return shape;
    cornerWidth = std::clamp<int64_t>(cornerWidth, 0, width);
    cornerHeight = std::clamp<int64_t>(cornerHeight, 0, height);
    const int64_t cornerRows = cornerWidth > 1 && cornerHeight > 1 ? cornerHeight / 2 : 0;
    shape.first = static_cast<int>(first);
    shape.rows.reserve(static_cast<size_t>(last - first));
    for (int64_t y = first; y < last; ++y) {
        const int64_t j = y - box.top;
        int64_t inset = 0;
        if (j < cornerRows)
            inset = CornerInset(cornerWidth, cornerHeight, j);
        else if (height - 1 - j < cornerRows)
            inset = CornerInset(cornerWidth, cornerHeight, height - 1 - j);
        shape.rows.push_back(HeldSpan(box.left + inset, box.right - 1 - inset, clip));
    }
    return shape;
}

Span InteriorOf(const ShapeSpans& shape, size_t row)
{
    const int64_t y = shape.first + static_cast<int64_t>(row);
    if (y == shape.top || y == shape.bottom - 1 || row == 0 || row + 1 >= shape.rows.size())
        return Span{};
    const Span& here = shape.rows[row];
    const Span& above = shape.rows[row - 1];
    const Span& below = shape.rows[row + 1];
    return Span{std::max({here.left + 1, above.left, below.left}), std::min({here.right - 1, above.right, below.right})};
}

}  // namespace ce
