// Whether the library is started: every drawing entry answers
// GdiplusNotInitialized outside a GdiplusStartup / GdiplusShutdown pair.
#pragma once

namespace gdiplus {

bool Started();

}  // namespace gdiplus
