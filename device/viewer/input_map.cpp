#include "viewer/input_map.h"

#include "protocol/protocol.h"

#include <ce/user.h>

#include <algorithm>

namespace cedev::viewer {

namespace {

struct KeyRow {
    SDL_Keycode key;
    uint32_t virtualKey;
};
constexpr KeyRow kKeys[] = {
    {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},     {SDLK_LEFT, VK_LEFT},   {SDLK_RIGHT, VK_RIGHT},
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_F1, kSoftKey1},
    {SDLK_F2, kSoftKey2},     {SDLK_F3, kActionKey},
};

// The size shown at scale 1 and above which no more scaling is wanted.
constexpr int kComfortableSide = 480;

}  // namespace

std::optional<uint32_t> DeviceKeyFor(SDL_Keycode key)
{
    for (const KeyRow& row : kKeys)
        if (row.key == key)
            return row.virtualKey;
    return std::nullopt;
}

std::optional<ScreenPoint> ScreenPointAt(int windowX, int windowY, int scale, int width, int height)
{
    if (windowX < 0 || windowY < 0 || scale < 1)
        return std::nullopt;
    const ScreenPoint point{windowX / scale, windowY / scale};
    if (point.x >= width || point.y >= height)
        return std::nullopt;
    return point;
}

int DefaultScale(int width, int height)
{
    return std::max(1, kComfortableSide / std::max(1, std::min(width, height)));
}

}  // namespace cedev::viewer
