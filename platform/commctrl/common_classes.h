// The window procedures of the common controls' classes.
#pragma once

#include <ce/user.h>

namespace ce {

LRESULT CALLBACK TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce
