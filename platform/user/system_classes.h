// The procedures of the predefined control classes, which every process has
// registered from its start.
#pragma once

#include <ce/user.h>

namespace ce {

LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce
