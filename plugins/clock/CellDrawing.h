// Drawing of the clock module's own cells: a tile and centred text lines.
#pragma once

#include <ce/ce.h>

#include <string>

// A rounded tile inset from the cell; the selected cell gets a dark frame.
void DrawTile(HDC dc, const RECT& cell, COLORREF fill, bool selected);
// Text centred in `box` in a bold font `height` pixels high.
void DrawCentredText(HDC dc, const RECT& box, const std::u16string& text, int height, COLORREF colour);
// A filled triangle pointing left or right, centred in `box`, made of rows.
void DrawArrow(HDC dc, const RECT& box, bool pointsRight, COLORREF colour);
// An icon of that arrow on a clear ground, at the platform's icon size.
HICON CreateArrowIcon(bool pointsRight, COLORREF colour);
