// A GDI brush: solid colour, or null (draws nothing).
#pragma once

#include "gdi/gdi_object.h"

#include <ce/gdi.h>

namespace ce {

class Brush : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Brush;

    Brush(COLORREF colour, bool null) : GdiObject(kKind), colour(colour & 0x00FFFFFF), isNull(null) {}

    const COLORREF colour;
    const bool isNull;
};

}  // namespace ce
