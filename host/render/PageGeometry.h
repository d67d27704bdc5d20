// Where the parts of a page lie in panel coordinates ((0, 0) is the content
// window's top-left corner): the caption boxes, the row of cells and the
// cells' tap zones. The item strip uses the same cells with no scroll.
#pragma once

#include "LayoutMetrics.h"

#include <ce/types.h>

namespace vantoro {

// Left edge of the first cell and inset of the caption boxes, in pixels.
inline constexpr INT kRowMargin = 5;

inline INT PanelWidth(const LayoutMetrics& m) { return m.screenWidth - m.tabStripWidth; }

RECT TopCaptionBox(const LayoutMetrics& m);
RECT BottomCaptionBox(const LayoutMetrics& m);
INT RowTop(const LayoutMetrics& m);
// The cell of row position k with the row moved right by scroll pixels.
RECT CellRect(const LayoutMetrics& m, INT k, INT scroll);
// The part of a cell that answers a tap: its columns, between the caption
// boxes; every edge belongs to it.
RECT TapZone(const LayoutMetrics& m, const RECT& cell);

}  // namespace vantoro
