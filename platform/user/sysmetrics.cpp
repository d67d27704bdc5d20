// GetSystemMetrics: sizes of the device's screen, of its icons and of the
// parts the window manager draws. Sizes are given for a 96-dpi screen (240
// pixels across its shorter side) and grow with the screen as its dpi does.
#include "user/device_connection.h"

#include <ce/user.h>

using namespace ce;

namespace {

// Pixels at 96 dpi of the parts the window manager draws.
constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kDialogFrame = 3;
constexpr int kScrollBar = 13;  // width of a vertical bar, height of a horizontal one, and their arrows and thumbs
constexpr int kFocusBorder = 1;

int AtAnyDpi(int pixelsAt96, int w, int h)
{
    const int scaled = cedev::ScaledForScreen(pixelsAt96, w, h);
    return scaled > 0 ? scaled : 1;
}

}  // namespace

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
    case SM_CXBORDER:
    case SM_CYBORDER:
        return AtAnyDpi(kBorder, w, h);
    case SM_CXEDGE:
    case SM_CYEDGE:
        return AtAnyDpi(kEdge, w, h);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return AtAnyDpi(kDialogFrame, w, h);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return AtAnyDpi(kScrollBar, w, h);
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return AtAnyDpi(kFocusBorder, w, h);
    default:
        return 0;
    }
}
