// The shell's one font: 5 x 8 dots for each printable ASCII character, drawn
// by the taskbar at any whole number of pixels a dot (the server has no font
// engine). Rows 0 to 6 stand on the baseline; row 7 holds the descenders.
#pragma once

#include <cstdint>

namespace cedev {

inline constexpr int kDotColumns = 5;
inline constexpr int kDotRows = 8;
inline constexpr int kDotCapRows = 7;  // the rows above the baseline

// One row a byte with the leftmost dot in bit 4; null for a character the
// font lacks.
const uint8_t* DotGlyph(char16_t c);

// The dots a proportional text gives a glyph: from its first lit column to
// its last (a space keeps three). A character the font lacks takes a box's.
struct DotSpan {
    int first;  // the leftmost column drawn
    int width;  // columns
};
DotSpan DotGlyphSpan(char16_t c);

}  // namespace cedev
