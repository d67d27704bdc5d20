// Lines: the current position and LineTo, which draws up to but not
// including its end point.
#include "gdi/paint.h"
#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace ce;

namespace {

// A dashed one-pixel pen: 18 pixels drawn, 6 left as gaps, restarting with
// every line.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;

struct LinePaint {
    uint32_t pen;
    std::optional<uint32_t> gap;  // dash gaps in opaque mode
    bool dashed;
    int width;
};

// Bresenham's walk from (x0, y0) towards (x1, y1), the end point excluded,
// in closed form: any step's pixel is computed directly, so a line of
// thousands of millions of pixels costs only its steps inside the clip.
// Every step moves one pixel along the major axis; the minor axis moves
// when an error term, started at half the major extent (rounded towards
// zero), runs out. The arithmetic is 64-bit, its products 128-bit.
class LineWalk {
public:
    LineWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
        : x0_(x0), y0_(y0), dx_(x1 > x0 ? x1 - x0 : x0 - x1), dy_(y1 > y0 ? y1 - y0 : y0 - y1),
          sx_(x0 < x1 ? 1 : -1), sy_(y0 < y1 ? 1 : -1), xMajor_(dx_ > dy_), error_(xMajor_ ? dx_ / 2 : -(dy_ / 2))
    {
    }

    int64_t Steps() const { return xMajor_ ? dx_ : dy_; }
    bool XMajor() const { return xMajor_; }
    int SignY() const { return sy_; }
    int64_t X(int64_t k) const { return x0_ + sx_ * (xMajor_ ? k : Minor(k)); }
    int64_t Y(int64_t k) const { return y0_ + sy_ * (xMajor_ ? Minor(k) : k); }

    // The steps whose major coordinate lies in [lo, hi), as [first, end).
    std::pair<int64_t, int64_t> StepsWithin(int64_t lo, int64_t hi) const
    {
        const int64_t origin = xMajor_ ? x0_ : y0_;
        const int sign = xMajor_ ? sx_ : sy_;
        int64_t first = sign > 0 ? lo - origin : origin - hi + 1;
        int64_t end = sign > 0 ? hi - origin : origin - lo + 1;
        return {std::max<int64_t>(first, 0), std::min(end, Steps())};
    }

    // The first step k (or Steps()) with SignY() * Y(k) >= v; that product
    // never falls as k grows.
    int64_t FirstStepReaching(int64_t v) const
    {
        int64_t lo = 0, hi = Steps();
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (sy_ * Y(mid) >= v)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

private:
    // Minor-axis moves after k steps: the error stays within one major
    // extent, which fixes the count as a rounded-up quotient.
    int64_t Minor(int64_t k) const
    {
        using Wide = __int128;
        return xMajor_ ? CeilDiv(Wide{k} * dy_ - error_, dx_) : CeilDiv(Wide{k} * dx_ + error_, dy_);
    }
    static int64_t CeilDiv(__int128 n, int64_t d)
    {
        return static_cast<int64_t>(n >= 0 ? (n + d - 1) / d : -((-n) / d));
    }

    int64_t x0_, y0_, dx_, dy_;
    int sx_, sy_;
    bool xMajor_;
    int64_t error_;
};

// A one-pixel pen: only the steps whose major coordinate is inside the clip.
void WalkThin(Canvas& canvas, const LineWalk& walk, const LinePaint& paint)
{
    const RECT& clip = canvas.Clip();
    auto [first, end] = walk.XMajor() ? walk.StepsWithin(clip.left, clip.right) : walk.StepsWithin(clip.top, clip.bottom);
    for (int64_t k = first; k < end; ++k) {
        const int x = SaturateInt(walk.X(k)), y = SaturateInt(walk.Y(k));
        bool on = !paint.dashed || k % kDashPeriod < kDashOn;
        if (on)
            canvas.Plot(x, y, paint.pen);
        else if (paint.gap)
            canvas.Plot(x, y, *paint.gap);
    }
}

// A wider pen stamps a square of its width centred on every step. On one
// row the stamps that reach it are a run of consecutive steps, whose
// squares join into one span (a step moves at most one column), so each
// clip row is one search and one fill.
void WalkWide(Canvas& canvas, const LineWalk& walk, const LinePaint& paint)
{
    const RECT& clip = canvas.Clip();
    const int64_t w = paint.width, lo = w / 2;
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Steps whose square covers row y: Y(k) in (y + lo - w, y + lo].
        const int64_t above = int64_t{y} + lo - w, at = int64_t{y} + lo;
        const int64_t first = walk.SignY() > 0 ? walk.FirstStepReaching(above + 1) : walk.FirstStepReaching(-at);
        const int64_t last = (walk.SignY() > 0 ? walk.FirstStepReaching(at + 1) : walk.FirstStepReaching(-above)) - 1;
        if (first > last)
            continue;
        const int64_t a = walk.X(first), b = walk.X(last);
        canvas.Fill(ClipBox(Box64{std::min(a, b) - lo, y, std::max(a, b) - lo + w, int64_t{y} + 1}, clip), paint.pen);
    }
}

}  // namespace

CE_API BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous)
        *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

CE_API BOOL LineTo(HDC handle, int x, int y)
{
    auto dc = GetDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    POINT from = dc->position;
    dc->position = POINT{x, y};
    const Pen& pen = dc->CurrentPen();
    if (pen.style == PS_NULL)
        return TRUE;
    Canvas canvas = dc->Open();
    LinePaint paint{ColorToPixel(canvas.Bpp(), pen.colour), std::nullopt, pen.style == PS_DASH, pen.width};
    if (dc->bkMode == OPAQUE)
        paint.gap = ColorToPixel(canvas.Bpp(), dc->bkColour);
    POINT o = canvas.Origin();
    const LineWalk walk(int64_t{from.x} + o.x, int64_t{from.y} + o.y, int64_t{x} + o.x, int64_t{y} + o.y);
    if (paint.width > 1)
        WalkWide(canvas, walk, paint);
    else
        WalkThin(canvas, walk, paint);
    return TRUE;
}
