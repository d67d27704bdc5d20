#include "server/compositor.h"

#include <algorithm>
#include <cstring>

namespace cedev {

bool Intersect(const Rect& a, const Rect& b, Rect& out)
{
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return out.left < out.right && out.top < out.bottom;
}

void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out)
{
    Rect inner;
    if (!Intersect(r, cut, inner)) {
        out.push_back(r);
        return;
    }
    // Bands above and below the cut, then the pieces left and right of it.
    if (r.top < inner.top)
        out.push_back({r.left, r.top, r.right, inner.top});
    if (inner.bottom < r.bottom)
        out.push_back({r.left, inner.bottom, r.right, r.bottom});
    if (r.left < inner.left)
        out.push_back({r.left, inner.top, inner.left, inner.bottom});
    if (inner.right < r.right)
        out.push_back({inner.right, inner.top, r.right, inner.bottom});
}

bool SameRect(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Compositor::Compositor(int width, int height)
    : width_(width),
      height_(height),
      framebuffer_(static_cast<size_t>(width) * height * 2, "cedev-framebuffer"),
      shell_(width, height)
{
}

void Compositor::ComposeAll(const WindowStack& windows)
{
    Compose(windows, {0, 0, width_, height_});
}

void Compositor::Rotate(int width, int height)
{
    width_ = width;
    height_ = height;
    shell_.Resize(width, height);
}

void Compositor::Compose(const WindowStack& windows, Rect area)
{
    std::vector<Rect> remaining;
    Rect screen{0, 0, width_, height_};
    if (!Intersect(area, screen, area))
        return;
    remaining.push_back(area);
    std::vector<Rect> next;
    for (const ServerWindow* window : windows.Order()) {
        if (!window->visible || remaining.empty())
            continue;
        next.clear();
        for (const Rect& part : remaining) {
            Rect covered;
            if (Intersect(part, window->rect, covered))
                CopyFromWindow(*window, covered);
            Subtract(part, window->rect, next);
        }
        remaining.swap(next);
    }
    for (const Rect& part : remaining)
        DrawShell(part);
    cursor_.Draw(static_cast<uint16_t*>(framebuffer_.Data()), width_, height_, area);
}

Rect Compositor::SetCursor(CursorShape shape)
{
    cursor_.Show(shape);
    return BusyCursor::Area(width_, height_);
}

void Compositor::CopyFromWindow(const ServerWindow& window, const Rect& part)
{
    auto* screen = static_cast<uint16_t*>(framebuffer_.Data());
    const auto* pixels = window.buffer ? static_cast<const uint16_t*>(window.buffer->Data()) : nullptr;
    // Parts of a window outside its buffer (no buffer yet) show black.
    Rect inBuffer{window.rect.left, window.rect.top, window.rect.left + window.bufferWidth,
                  window.rect.top + window.bufferHeight};
    Rect copied;
    if (!pixels || !Intersect(part, inBuffer, copied)) {
        Fill(part, 0);
        return;
    }
    const size_t bytes = static_cast<size_t>(copied.right - copied.left) * 2;
    for (int y = copied.top; y < copied.bottom; ++y) {
        const uint16_t* from = pixels + static_cast<size_t>(y - window.rect.top) * window.bufferWidth +
                               (copied.left - window.rect.left);
        std::memcpy(screen + static_cast<size_t>(y) * width_ + copied.left, from, bytes);
    }
    std::vector<Rect> outside;
    Subtract(part, copied, outside);
    for (const Rect& r : outside)
        Fill(r, 0);
}

void Compositor::DrawShell(const Rect& part)
{
    auto* screen = static_cast<uint16_t*>(framebuffer_.Data());
    const uint16_t* shell = shell_.Pixels();
    const size_t bytes = static_cast<size_t>(part.right - part.left) * 2;
    for (int y = part.top; y < part.bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * width_ + part.left;
        std::memcpy(screen + at, shell + at, bytes);
    }
}

void Compositor::Fill(const Rect& part, uint16_t colour)
{
    auto* screen = static_cast<uint16_t*>(framebuffer_.Data());
    for (int y = part.top; y < part.bottom; ++y)
        std::fill_n(screen + static_cast<size_t>(y) * width_ + part.left, part.right - part.left, colour);
}

}  // namespace cedev
