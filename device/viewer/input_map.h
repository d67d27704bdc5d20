// How the desktop's mouse and keyboard stand in for the device's pen and
// hardware keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace cedev::viewer {

// The virtual key of the device key that `key` stands for: the arrows,
// Enter, Escape, F1 and F2 for the soft keys, F3 for the action key.
std::optional<uint32_t> DeviceKeyFor(SDL_Keycode key);

// The key that rotates the device a quarter turn.
inline constexpr SDL_Keycode kRotateKey = SDLK_F9;

struct ScreenPoint {
    int x, y;  // screen pixels
};
// The screen pixel under a point of the window, which shows the screen
// scaled by `scale`; nothing for a point beside the screen.
std::optional<ScreenPoint> ScreenPointAt(int windowX, int windowY, int scale, int width, int height);

// The scale that shows a screen of this size comfortably: twice for the
// 240-pixel screens, as is for the 480-pixel ones.
int DefaultScale(int width, int height);

}  // namespace cedev::viewer
