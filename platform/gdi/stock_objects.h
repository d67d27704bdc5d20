// The process's stock objects, made once on first use.
#pragma once

#include <ce/gdi.h>

namespace ce {

// Null for an index that names no stock object.
HGDIOBJ StockObject(int index);
// The one-pixel monochrome bitmap a memory context starts with.
HGDIOBJ StockBitmap();

}  // namespace ce
