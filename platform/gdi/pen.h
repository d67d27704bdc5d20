// A GDI pen. A dashed pen wider than one pixel is made solid when created,
// as the platform does.
#pragma once

#include "gdi/gdi_object.h"

#include <ce/gdi.h>

namespace ce {

class Pen : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Pen;

    Pen(int style, int width, COLORREF colour)
        : GdiObject(kKind), style(width > 1 && style == PS_DASH ? PS_SOLID : style), width(width < 1 ? 1 : width),
          colour(colour & 0x00FFFFFF)
    {
    }

    const int style;
    const int width;  // pixels; 0 was taken as 1
    const COLORREF colour;
};

}  // namespace ce
