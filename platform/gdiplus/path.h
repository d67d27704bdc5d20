// A GDI+ path: figures of lines and elliptical arcs, kept as the calls that
// made them and laid out on a cairo context when filled.
#pragma once

#include <ce/gdiplus.h>

#include <cairo.h>

#include <vector>

struct GpPath {
    struct Op {
        enum class Kind { Line, Arc, Close, Start } kind;
        REAL v[6];
    };

    GpFillMode fillMode = FillModeAlternate;
    std::vector<Op> ops;
    int points = 0;

    // Lays the path out as cairo's current path.
    void Replay(cairo_t* cr) const;
};
