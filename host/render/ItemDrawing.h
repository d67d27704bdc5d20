// The host's own drawing of a node, used for every node of a plugin without
// a drawing function and for every node a plugin's function declines, and
// the two small rules it rests on.
#pragma once

#include "HostResourceIds.h"
#include "LayoutMetrics.h"

#include <VantoroPlugin.h>

#include <ce/types.h>

namespace vantoro {

// The host's icon for nodes without one (32, 48 and 64 pixels).
inline constexpr WORD kDefaultIconId = IDI_DEFAULT_ITEM;

// Draws node into cell on dc: a black tile in a white frame, or a white tile
// in a black frame when selected, the node's picture blended over the tile
// and its icon (or the host's) centred on top. bitmapDc holds the picture
// while it is blended. The frame's inset comes from the live host object.
// Always answers 1; plugin and drawCaption are not used.
INT WINAPI DrawNodeDefault(CVantoroPlugin* plugin, CVantoroNode* node, HDC dc, HDC bitmapDc, RECT* cell,
                           BOOL selected, BYTE* drawCaption);

// What the host's own drawing reads of the live host object, which the
// app provides: its signature is the plugins' and carries neither. Null
// while there is no host object.
const LayoutMetrics* LiveLayoutMetrics();
// The host's icon for nodes without one, kDefaultIconId of the host's
// module, loaded once per host object; it stays the host's.
HICON LiveDefaultIcon();

// Whether (x, y) lies in rect with every edge included; false without a
// rectangle.
bool PtInRectInclusive(const RECT* rect, INT x, INT y);

// Fits a width x height picture into a boxWidth x boxHeight box keeping its
// aspect ratio: full box height when the width then fits, else full box
// width. width and height are replaced by the fitted size.
void FitAspect(INT boxWidth, INT boxHeight, INT& width, INT& height);

}  // namespace vantoro
