// A GDI+ module that exports only start-up and path creation, for the tests
// of an entry the library lacks.
#include <ce/gdiplus.h>

namespace {
int pathMarker;
}

CE_API GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, GdiplusStartupOutput*)
{
    *token = 77;
    return Ok;
}

CE_API GpStatus WINAPI GdipCreatePath(GpFillMode, GpPath** path)
{
    *path = reinterpret_cast<GpPath*>(&pathMarker);
    return Ok;
}
