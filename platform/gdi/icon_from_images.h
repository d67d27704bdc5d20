// Icons made from the images of one icon resource, wherever the images were
// found: in a loaded module or read from a module's file.
#pragma once

#include <ce/types.h>

#include <span>
#include <vector>

namespace ce {

// The icon at width x height from the best of the images (each a PNG file
// or an icon DIB), scaled when none has that size; a width of 0 keeps the
// chosen image's own size. Null when no image decodes.
HICON CreateIconFromImages(std::vector<std::span<const BYTE>> images, int width, int height);

}  // namespace ce
