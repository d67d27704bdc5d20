// Surface loss, as when the display changes mode or rotates: every live
// surface of the process answers DDERR_SURFACELOST until it is restored.
#pragma once

namespace ce {

void LoseDirectDrawSurfaces();

}  // namespace ce
