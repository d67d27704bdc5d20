// Icons made from the images of one icon resource, wherever the images were
// found: in a loaded module's table or read from a module's file.
#pragma once

#include <ce/resources.h>
#include <ce/types.h>

#include <vector>

namespace ce {

// The icon at width x height from the best of the images (RT_ICON entries
// holding PNG files), scaled when none has that size; a width of 0 keeps the
// chosen image's own size. Null when no image decodes.
HICON CreateIconFromImages(std::vector<const CeResourceEntry*> images, int width, int height);

}  // namespace ce
