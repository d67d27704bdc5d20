// Shared pieces of the drawing calls: resolving a brush handle (a GDI brush
// or a system colour index standing in for one) and opening a device
// context's canvas with its logical origin.
#pragma once

#include "gdi/device_context.h"

#include <ce/gdi.h>

#include <optional>

namespace ce {

// The colour a brush paints; nothing for the null brush or a bad handle.
std::optional<COLORREF> BrushColour(HBRUSH brush);
std::optional<COLORREF> BrushColour(const Brush& brush);

// The system colour of an index, with or without the index flag; nothing
// for an index out of range.
std::optional<COLORREF> SystemColour(int index);

}  // namespace ce
