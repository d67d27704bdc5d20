// Rectangle arithmetic shared by the drawing code, in the platform's
// convention: right and bottom are exclusive.
#pragma once

#include <ce/types.h>

#include <algorithm>

namespace ce {

inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline RECT RectIntersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return RECT{};
    return r;
}

inline RECT RectUnion(const RECT& a, const RECT& b)
{
    if (RectEmpty(a))
        return b;
    if (RectEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

inline RECT RectOffset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace ce
