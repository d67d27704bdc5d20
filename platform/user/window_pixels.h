// Where a window's pixels are, for DirectDraw's primary surface and its
// clipper: the backing buffer of the window's top-level window, the window's
// client origin in it, and the part of the client area that is visible now.
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/types.h>

#include <functional>
#include <optional>

namespace ce {

struct WindowPixels {
    PixelBuffer buffer;
    POINT clientOrigin{};  // buffer coordinates of client (0, 0)
    RECT visibleClip{};    // buffer coordinates; empty when nothing of the window shows
    std::function<void(const RECT& bufferRect)> onDamage;
};

// Nothing for a window that does not exist or has no buffer (not yet shown).
std::optional<WindowPixels> GetWindowPixels(HWND window);

}  // namespace ce
