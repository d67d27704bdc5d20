// A GDI+ graphics: draws on the pixels of the device context it was made on.
#pragma once

#include "gdi/window_dc.h"

#include <ce/gdiplus.h>

struct GpGraphics {
    ce::WindowDcTarget target;
    SmoothingMode smoothing = SmoothingModeNone;
};
