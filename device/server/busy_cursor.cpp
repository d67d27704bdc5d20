#include "server/busy_cursor.h"

#include "server/compositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cedev {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One channel of a 565 colour, `weight` of 256 parts from a towards b.
int Mix(int a, int b, int weight)
{
    return a + (b - a) * weight / 256;
}

bool Within(int dx, int dy, int radius)
{
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

Rect BusyCursor::Area(int screenWidth, int screenHeight)
{
    const int side = std::max(8, ScaledForScreen(kSideAt240, screenWidth, screenHeight));
    const int left = (screenWidth - side) / 2;
    const int top = (screenHeight - side) / 2;
    return {left, top, left + side, top + side};
}

uint16_t BusyCursor::DotColour(int index)
{
    const int weight = index * 256 / kDots;
    const int r = Mix(kLeadColour >> 11, kTrailColour >> 11, weight);
    const int g = Mix((kLeadColour >> 5) & 0x3F, (kTrailColour >> 5) & 0x3F, weight);
    const int b = Mix(kLeadColour & 0x1F, kTrailColour & 0x1F, weight);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Dot 0 stands at the top; the ring turns clockwise, so the dots behind
// the leading one lie anticlockwise from it.
void BusyCursor::DotCentre(int index, int side, int& dx, int& dy)
{
    const double angle = -2.0 * kPi * index / kDots;
    const double radius = side * 0.3;
    dx = static_cast<int>(std::lround(radius * std::sin(angle)));
    dy = static_cast<int>(std::lround(-radius * std::cos(angle)));
}

void BusyCursor::Paint(int side)
{
    side_ = side;
    colours_.assign(static_cast<size_t>(side) * side, kPlateColour);
    covered_.assign(static_cast<size_t>(side) * side, 0);
    const int centre = side / 2;
    const int plate = side / 2 - 1;
    const int dot = std::max(1, side / 11);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const size_t at = static_cast<size_t>(y) * side + x;
            const int dx = x - centre, dy = y - centre;
            covered_[at] = Within(dx, dy, plate + 1) ? 1 : 0;
            if (covered_[at] && !Within(dx, dy, plate))
                colours_[at] = kRimColour;
            for (int i = kDots - 1; i >= 0; --i) {
                int cx = 0, cy = 0;
                DotCentre(i, side, cx, cy);
                if (Within(dx - cx, dy - cy, dot))
                    colours_[at] = DotColour(i);
            }
        }
    }
}

void BusyCursor::Draw(uint16_t* screen, int screenWidth, int screenHeight, const Rect& clip)
{
    const Rect area = Area(screenWidth, screenHeight);
    Rect part;
    if (!Showing() || !Intersect(area, clip, part))
        return;
    if (side_ != area.right - area.left)
        Paint(area.right - area.left);
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            const size_t from = static_cast<size_t>(y - area.top) * side_ + (x - area.left);
            if (covered_[from])
                screen[static_cast<size_t>(y) * screenWidth + x] = colours_[from];
        }
    }
}

}  // namespace cedev
