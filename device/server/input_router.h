// Where input goes: the pen to the topmost visible window under it, held by
// that window until the pen is lifted; keys to the active window.
#pragma once

#include "server/window_stack.h"

#include <optional>

namespace cedev {

struct PenRoute {
    uint64_t window = 0;  // 0: the shell (desktop or taskbar) has the pen
    PenAction action = PenAction::Down;
};

class InputRouter {
public:
    // Nothing when the pen state did not change meaningfully (a lift without a touch).
    std::optional<PenRoute> Pen(const WindowStack& windows, int x, int y, bool down);
    // The window that lost its life loses the pen too.
    void Forget(uint64_t window);

private:
    bool penDown_ = false;
    uint64_t capture_ = 0;
};

}  // namespace cedev
