// Draws runs of text with a font face: glyph coverage blended in the text
// colour, an optional opaque background cell, and measuring.
#pragma once

#include "gdi/canvas.h"
#include "gdi/font_face.h"

#include <ce/types.h>

#include <cstdint>
#include <string_view>

namespace ce {

struct TextStyle {
    COLORREF colour = 0;
    bool antiAliased = true;
    bool opaque = false;       // fill each run's cell with background first
    COLORREF background = 0;
    int underline = -1;        // index of the character to underline, or -1
};

// Pixel width of a run: the sum of its advances.
int MeasureRun(FontFace& face, std::u16string_view text);

// Draws a run with its cell's top-left at (x, y) in buffer coordinates,
// nothing outside clip (also buffer coordinates). dx, when given, holds the
// advance of each character. The position is 64-bit: a program's placement
// box may put it anywhere an int and an origin reach.
void DrawRun(Canvas& canvas, FontFace& face, int64_t x, int64_t y, std::u16string_view text, const RECT& clip,
             const TextStyle& style, const int* dx = nullptr);

}  // namespace ce
