// GetSystemMetrics: sizes of the device's screen and of its icons.
#include "user/device_connection.h"

#include <ce/user.h>

using namespace ce;

CE_API int GetSystemMetrics(int index)
{
    DeviceConnection& device = DeviceConnection::Get();
    const int w = device.ScreenWidth();
    const int h = device.ScreenHeight();
    switch (index) {
    case SM_CXSCREEN:
        return w;
    case SM_CYSCREEN:
        return h;
    case SM_CXICON:
    case SM_CYICON:
        return cedev::ScaledForScreen(32, w, h);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return cedev::ScaledForScreen(16, w, h);
    default:
        return 0;
    }
}
