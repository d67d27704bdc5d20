// The host object's GDI+ session: started before the plugins are loaded and
// shut down after the windows are gone. Without the library both steps do
// nothing and the host draws its flat parts only.
#include "GdiplusBinding.h"

namespace vantoro {

void StartGdiplusSession()
{
    const GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    GdiplusStartup(&gdiplusToken, &input, nullptr);
}

// The token is spent; clearing it keeps a later start-up that fails from
// handing the old one to the next shutdown.
void EndGdiplusSession()
{
    GdiplusShutdown(gdiplusToken);
    gdiplusToken = 0;
}

}  // namespace vantoro
