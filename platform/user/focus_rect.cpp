// DrawFocusRect: the dotted frame that marks the control with the focus. It
// inverts the pixels it covers, so drawing it again takes it away.
#include "gdi/dc_pixels.h"

#include <ce/user.h>

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

void InvertPixel(const PixelBuffer& buffer, int x, int y)
{
    auto* row = static_cast<uint8_t*>(buffer.bits) + static_cast<ptrdiff_t>(y) * buffer.pitch;
    if (buffer.bitsPerPixel == 32) {
        uint32_t value;
        std::memcpy(&value, row + x * 4, 4);
        value ^= 0x00FFFFFFu;
        std::memcpy(row + x * 4, &value, 4);
    } else {
        uint16_t value;
        std::memcpy(&value, row + x * 2, 2);
        value ^= 0xFFFFu;
        std::memcpy(row + x * 2, &value, 2);
    }
}

// Inverts the pixels of row y between x0 and x1 where x + y is even, the
// platform's dotted pattern, so that the sides of the frame join up.
void InvertDots(const PixelBuffer& buffer, int y, int x0, int x1)
{
    for (int x = x0 + ((x0 + y) & 1); x < x1; x += 2)
        InvertPixel(buffer, x, y);
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    auto target = DcPixels(dc);
    if (!target || !rect || !target->buffer.bits)
        return FALSE;
    const RECT r{rect->left + target->origin.x, rect->top + target->origin.y, rect->right + target->origin.x,
                 rect->bottom + target->origin.y};
    const RECT c{std::max(r.left, target->clip.left), std::max(r.top, target->clip.top),
                 std::min(r.right, target->clip.right), std::min(r.bottom, target->clip.bottom)};
    if (c.right <= c.left || c.bottom <= c.top)
        return TRUE;
    const int cx = GetSystemMetrics(SM_CXFOCUSBORDER);
    const int cy = GetSystemMetrics(SM_CYFOCUSBORDER);
    for (int y = c.top; y < c.bottom; ++y) {
        if (y < r.top + cy || y >= r.bottom - cy) {
            InvertDots(target->buffer, y, c.left, c.right);
            continue;
        }
        InvertDots(target->buffer, y, c.left, std::min(c.right, r.left + cx));
        InvertDots(target->buffer, y, std::max({c.left, r.right - cx, r.left + cx}), c.right);
    }
    if (target->onDamage)
        target->onDamage(c);
    return TRUE;
}
