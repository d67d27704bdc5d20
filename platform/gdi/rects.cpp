// Rectangle helpers and MulDiv.
#include "gdi/rect_ops.h"

#include <ce/gdi.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace ce;

CE_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

CE_API BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

CE_API BOOL IsRectEmpty(const RECT* rect) { return !rect || RectEmpty(*rect); }

CE_API BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

CE_API BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

CE_API BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

CE_API BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = RectOffset(*rect, dx, dy);
    return TRUE;
}

// An empty intersection leaves an empty (all zero) rectangle and answers FALSE.
CE_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    *dst = RectIntersect(*a, *b);
    return !RectEmpty(*dst);
}

CE_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    *dst = RectUnion(*a, *b);
    if (RectEmpty(*dst)) {
        *dst = RECT{};
        return FALSE;
    }
    return TRUE;
}

CE_API BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

// A 64-bit product, rounded half away from zero; -1 for a zero divisor or a
// result that does not fit.
CE_API int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t magnitude = (std::llabs(product) + std::llabs(static_cast<int64_t>(denominator)) / 2) /
                        std::llabs(static_cast<int64_t>(denominator));
    int64_t result = ((product < 0) != (denominator < 0)) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}
