// The taskbar as a person sees it: where its pixels of a colour lie, such as
// the face of its ok button, found on the screen rather than by asking the
// server.
#pragma once

#include "protocol/protocol.h"
#include "server/shell_painter.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <algorithm>

namespace ce::test {

// The bounds of the taskbar's pixels of `colour` between columns `left` and
// `right` (-1: the screen's edge); empty when there are none.
inline RECT TaskbarPixels(WORD colour, int left = 0, int right = -1)
{
    int width = 0, height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    const int bar = cedev::TaskbarHeight(width, height);
    RECT found{width, bar, 0, 0};
    for (int y = 0; y < bar; ++y)
        for (int x = left; x < (right < 0 ? width : right); ++x)
            if (screen[y * width + x] == colour)
                found = {std::min<LONG>(found.left, x), std::min<LONG>(found.top, y),
                         std::max<LONG>(found.right, x + 1), std::max<LONG>(found.bottom, y + 1)};
    return found.right > found.left ? found : RECT{};
}

inline RECT TaskbarOkButton()
{
    return TaskbarPixels(cedev::ShellPainter::kOkFaceColour);
}

// A tap in the middle of `r`, as a person makes it.
inline void TapScreen(const RECT& r)
{
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    CeInjectPen(x, y, TRUE);
    CeInjectPen(x, y, FALSE);
}

}  // namespace ce::test
