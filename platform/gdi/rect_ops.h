// Rectangle arithmetic shared by the drawing code, in the platform's
// convention: right and bottom are exclusive.
#pragma once

#include <ce/types.h>

#include <algorithm>
#include <cstdint>
#include <limits>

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

// A coordinate beyond the int range stays beyond it: a program may put an
// edge at INT_MAX, and moving it by an origin must not wrap it into view.
inline int SaturateInt(int64_t v)
{
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline RECT RectOffset(const RECT& r, int dx, int dy)
{
    return RECT{SaturateInt(int64_t{r.left} + dx), SaturateInt(int64_t{r.top} + dy), SaturateInt(int64_t{r.right} + dx),
                SaturateInt(int64_t{r.bottom} + dy)};
}

// A rectangle in 64-bit coordinates: the program's int edges moved by an
// origin, widened by a pen or measured by GDI's rules, before any clipping.
struct Box64 {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

inline Box64 ToBox(const RECT& r, POINT origin)
{
    return Box64{int64_t{r.left} + origin.x, int64_t{r.top} + origin.y, int64_t{r.right} + origin.x,
                 int64_t{r.bottom} + origin.y};
}

// The part of box inside clip, empty when none.
inline RECT ClipBox(const Box64& box, const RECT& clip)
{
    auto within = [](int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); };
    RECT r{within(box.left, clip.left, clip.right), within(box.top, clip.top, clip.bottom),
           within(box.right, clip.left, clip.right), within(box.bottom, clip.top, clip.bottom)};
    if (RectEmpty(r))
        return RECT{};
    return r;
}

// Far beyond any buffer, yet far enough inside the int range that moving an
// edge by an origin or subtracting two edges cannot overflow.
inline constexpr int64_t kFarCoordinate = int64_t{1} << 29;

// A box held to +-kFarCoordinate, for operations (stretches) that keep no
// exact correspondence that far out anyway.
inline RECT HeldRect(const Box64& box)
{
    auto hold = [](int64_t v) { return static_cast<int>(std::clamp(v, -kFarCoordinate, kFarCoordinate)); };
    return RECT{hold(box.left), hold(box.top), hold(box.right), hold(box.bottom)};
}

// A 1:1 copy's destination and source trimmed by the same amounts until
// both lie within +-kFarCoordinate, so the copy stays 1:1. False when
// nothing is left.
inline bool TrimAlike(Box64& dst, Box64& src)
{
    const int64_t left = std::max({int64_t{0}, -kFarCoordinate - dst.left, -kFarCoordinate - src.left});
    const int64_t top = std::max({int64_t{0}, -kFarCoordinate - dst.top, -kFarCoordinate - src.top});
    const int64_t right = std::max({int64_t{0}, dst.right - kFarCoordinate, src.right - kFarCoordinate});
    const int64_t bottom = std::max({int64_t{0}, dst.bottom - kFarCoordinate, src.bottom - kFarCoordinate});
    dst = Box64{dst.left + left, dst.top + top, dst.right - right, dst.bottom - bottom};
    src = Box64{src.left + left, src.top + top, src.right - right, src.bottom - bottom};
    return dst.right > dst.left && dst.bottom > dst.top;
}

}  // namespace ce
