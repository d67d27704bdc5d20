// The host's drawing objects (DirectDraw surfaces and the clipper) and its
// GDI+ session belong to the rendering area and the GDI+ binding, which are
// not part of the program yet. Until they are, the host runs without them:
// these steps only hold their places in construction and teardown, and the
// background copy leaves the caller's device context as it is.
#include "Vantoro.h"

namespace vantoro {

void CVantoro::StartGdiplus() {}

void CVantoro::ShutdownGdiplus() {}

void CVantoro::CreateSurfaces() {}

void CVantoro::ReleaseSurfaces() {}

void CVantoro::CopyBackgroundToDC(HDC, const INT*) {}

}  // namespace vantoro
