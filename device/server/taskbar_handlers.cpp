// The taskbar's part in the window manager: it names the active window and,
// for a window with WS_EX_CAPTIONOKBTN, shows the ok button that sends it
// WM_COMMAND IDOK.
#include "server/device_server.h"

#include <ce/user.h>

namespace cedev {

namespace {

bool Inside(const Rect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void DeviceServer::UpdateTaskbar()
{
    ServerWindow* active = windows_.active ? windows_.Find(windows_.active) : nullptr;
    const bool ok = active && (active->exStyle & WS_EX_CAPTIONOKBTN);
    okWindow_ = ok ? active->handle : 0;
    const Rect changed = compositor_.SetTitle(active ? active->windowName : std::u16string(), ok);
    if (changed.right > changed.left)
        Recompose(changed);
}

// The button acts as a push button does: on the lift, when the pen went down
// on it and is lifted on it, for the window it belonged to when pressed
// (still showing it). The press does not take activation from that window.
bool DeviceServer::TaskbarPen(PenAction action, int x, int y)
{
    const bool onButton = Inside(compositor_.OkButtonArea(), x, y);
    if (action == PenAction::Down) {
        okPressed_ = onButton ? okWindow_ : 0;
        return okPressed_ != 0;
    }
    if (!okPressed_)
        return false;
    if (action == PenAction::Up) {
        const uint64_t pressed = okPressed_;
        okPressed_ = 0;
        if (onButton && pressed == okWindow_)
            if (ClientConnection* owner = ClientOf(pressed))
                owner->Send(PostedMessageEvent{pressed, WM_COMMAND, 0, MAKEWPARAM(IDOK, 0), 0});
    }
    return true;
}

}  // namespace cedev
