// Pixels from one bitmap into another by handle, whatever device context
// either is selected into: for owners of pixel stores, such as image lists,
// that keep a copy of what a program hands them.
#pragma once

#include <ce/gdi.h>

namespace ce {

// Copies the source's rectangle (clipped to the source) to the destination
// at x, y (clipped to the destination), converting between the display
// formats; a monochrome source gives black and white. False for a handle
// that is not a live bitmap.
bool CopyBitmapPixels(HBITMAP dst, int x, int y, HBITMAP src, const RECT& from);

}  // namespace ce
