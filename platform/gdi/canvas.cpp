#include "gdi/canvas.h"

#include "gdi/pixel_format.h"
#include "gdi/rect_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ce {

namespace {

// Sixteen 16-bit pixels, which the compiler keeps in vector registers.
using Block16 = uint16_t __attribute__((vector_size(32)));

// A row of 16-bit pixels written sixteen, then four at a time: the plain
// loop is not vectorised at the optimisation level the platform builds
// with, and fills of panel-wide rows dominate the drawing of shapes and
// caption boxes.
void FillRow16(uint16_t* row, int width, uint16_t pixel)
{
    int x = 0;
    const Block16 sixteen = Block16{} + pixel;
    for (; x + 16 <= width; x += 16)
        std::memcpy(row + x, &sixteen, sizeof sixteen);
    const uint64_t four = uint64_t{pixel} * 0x0001000100010001ull;
    for (; x + 4 <= width; x += 4)
        std::memcpy(row + x, &four, sizeof four);
    for (; x < width; ++x)
        row[x] = pixel;
}

}  // namespace

Canvas::Canvas(const PixelBuffer& buffer, const RECT& clip, POINT origin, std::function<void(const RECT&)> onDamage)
    : buffer_(buffer), clip_(RectIntersect(clip, RECT{0, 0, buffer.width, buffer.height})), origin_(origin),
      onDamage_(std::move(onDamage))
{
    if (!buffer_.bits)
        clip_ = RECT{};
}

Canvas::~Canvas()
{
    if (onDamage_ && !RectEmpty(damage_))
        onDamage_(damage_);
}

void Canvas::Damage(const RECT& rect) { damage_ = RectUnion(damage_, RectIntersect(rect, clip_)); }

bool Canvas::Contains(int x, int y) const
{
    return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
}

void Canvas::Plot(int x, int y, uint32_t pixel)
{
    if (!Contains(x, y))
        return;
    WritePixel(buffer_, x, y, pixel);
    Damage(RECT{x, y, x + 1, y + 1});
}

void Canvas::Fill(const RECT& rect, uint32_t pixel)
{
    RECT r = RectIntersect(rect, clip_);
    if (RectEmpty(r))
        return;
    int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* row = PixelAddress(buffer_, r.left, y);
        if (buffer_.bitsPerPixel == 16)
            FillRow16(reinterpret_cast<uint16_t*>(row), width, static_cast<uint16_t>(pixel));
        else
            std::fill_n(reinterpret_cast<uint32_t*>(row), width, pixel);
    }
    damage_ = RectUnion(damage_, r);
}

}  // namespace ce
