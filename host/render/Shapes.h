// The few shapes and colour rules the host's look rests on: the shading of a
// plugin's colour, its RGB 565 pixel, two rounded paths and the panel chrome.
#pragma once

#include <ce/gdiplus.h>
#include <ce/types.h>

namespace vantoro {

// Moves each channel of a 0x00BBGGRR colour by -amount, clamped to 0..255:
// a negative amount lightens.
COLORREF ShadeColor(COLORREF colour, INT amount);
// The selected band and the panel tint are the plugin's colour lightened by
// this amount.
inline constexpr INT kHighlightShade = -20;
WORD PackRgb565(COLORREF colour);

// Each appends one closed figure to path and answers the status of its last
// step.
GpStatus AddRoundRect(const RECT& rect, GpPath* path, INT radius);
GpStatus AddTopRoundRect(const RECT& rect, GpPath* path, INT radius);

// The translucent rounded body and its gloss, on a drawing area of width x
// height at (0, 0) of dc.
void DrawPanelChrome(HDC dc, INT width, INT height);

}  // namespace vantoro
