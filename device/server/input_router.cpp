#include "server/input_router.h"

namespace cedev {

std::optional<PenRoute> InputRouter::Pen(const WindowStack& windows, int x, int y, bool down)
{
    if (down && !penDown_) {
        penDown_ = true;
        ServerWindow* target = windows.TopLevelAt(x, y);
        capture_ = target ? target->handle : 0;
        return PenRoute{capture_, PenAction::Down};
    }
    if (!penDown_)
        return std::nullopt;
    PenRoute route{capture_, down ? PenAction::Move : PenAction::Up};
    if (!down) {
        penDown_ = false;
        capture_ = 0;
    }
    return route;
}

void InputRouter::Forget(uint64_t window)
{
    if (capture_ == window)
        capture_ = 0;
}

}  // namespace cedev
