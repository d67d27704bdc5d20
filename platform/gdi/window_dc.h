// The meeting point of the window manager and GDI: a device context that
// draws on a window's share of a backing buffer. The window manager makes one
// for GetDC, GetWindowDC and BeginPaint and deletes it in ReleaseDC and
// EndPaint; GDI reports every rectangle it touched so the window manager can
// tell the compositor.
#pragma once

#include "gdi/pixel_buffer.h"

#include <ce/types.h>

#include <functional>

namespace ce {

struct WindowDcTarget {
    PixelBuffer buffer;   // the top-level window's whole backing buffer
    POINT origin{};       // where the window's client (0, 0) lies in the buffer
    RECT clip{};          // in buffer coordinates: the window's visible client area, narrowed by BeginPaint
    std::function<void(const RECT& bufferRect)> onDamage;  // called with buffer coordinates
};

HDC CreateWindowDC(WindowDcTarget target);
// Releases a device context made by CreateWindowDC; false for any other.
bool DeleteWindowDC(HDC dc);

}  // namespace ce
