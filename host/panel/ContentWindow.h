// The window procedure of the content panel (class "vantoroContent").
#pragma once

#include <ce/types.h>

namespace vantoro {

LRESULT CALLBACK ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vantoro
