// A GDI+ brush: a solid colour or a linear gradient between two points.
#pragma once

#include <ce/gdiplus.h>

#include <cairo.h>

struct GpBrush {
    enum class Kind { Solid, Linear } kind = Kind::Solid;
    ARGB colour = 0;
    GpPointF from{}, to{};
    ARGB fromColour = 0, toColour = 0;
    GpWrapMode wrap = WrapModeTile;

    // Sets the brush as the cairo context's source.
    void Apply(cairo_t* cr) const;
};
