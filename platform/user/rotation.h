// What the window manager offers the parts of libce below the windows that
// must hear when the screen turns (DirectDraw loses its surfaces then).
#pragma once

namespace ce {

// Each listener runs where the rotation event is handled, once the screen
// has its new shape and before any window is told. Listeners are added for
// the life of the process.
using RotationListener = void (*)();
void ListenForRotation(RotationListener listener);

}  // namespace ce
