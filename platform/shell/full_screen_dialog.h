// The pocket shell's full-screen dialogs, for the window manager and the
// property sheet.
#pragma once

#include <ce/shell.h>

namespace ce {

// Where a top-level dialog goes with these SHIDIF_* flags, in screen
// pixels; false when none of them sizes it.
bool ShellDialogArea(DWORD flags, RECT& area);

// After the screen turned: a window that SHInitDialog sized takes the same
// place on the new screen.
void FollowScreen(HWND window);

}  // namespace ce
