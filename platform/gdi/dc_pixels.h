// The pixels behind a device context, for the GDI+ module, which draws on
// them with its own library. Exported from libce for that module only.
#pragma once

#include "gdi/window_dc.h"

#include <ce/types.h>

#include <optional>

namespace ce {

// Nothing for a handle that is not a live device context. The clip and the
// damage report are in buffer coordinates; origin is where logical (0, 0) lies.
__attribute__((visibility("default"))) std::optional<WindowDcTarget> DcPixels(HDC dc);

}  // namespace ce
