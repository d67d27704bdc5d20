// The desktop's keys and mouse as the device's keys and pen.
#include "viewer/input_map.h"

#include "protocol/protocol.h"

#include <ce/user.h>

#include <gtest/gtest.h>

namespace cedev::viewer {
namespace {

TEST(InputMapTest, KeysStandForTheDeviceKeys)
{
    struct Row {
        SDL_Keycode key;
        std::optional<uint32_t> virtualKey;
    } rows[] = {
        {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},       {SDLK_LEFT, VK_LEFT},     {SDLK_RIGHT, VK_RIGHT},
        {SDLK_RETURN, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_F1, kSoftKey1},     {SDLK_F2, kSoftKey2},
        {SDLK_F3, kActionKey},    {SDLK_a, std::nullopt},     {SDLK_F9, std::nullopt},  {SDLK_F4, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DeviceKeyFor(row.key), row.virtualKey) << SDL_GetKeyName(row.key);
}

TEST(InputMapTest, WindowPointsMapToScreenPixelsAndBesideTheScreenAreDropped)
{
    struct Row {
        int x, y, scale;
        bool onScreen;
        int screenX, screenY;
    } rows[] = {
        {0, 0, 2, true, 0, 0},       {1, 1, 2, true, 0, 0},       {101, 201, 2, true, 50, 100},
        {479, 639, 2, true, 239, 319}, {480, 10, 2, false, 0, 0},  {10, 640, 2, false, 0, 0},
        {-1, 10, 2, false, 0, 0},     {10, -3, 2, false, 0, 0},     {239, 319, 1, true, 239, 319},
        {717, 957, 3, true, 239, 319},
    };
    for (const Row& row : rows) {
        auto point = ScreenPointAt(row.x, row.y, row.scale, 240, 320);
        ASSERT_EQ(point.has_value(), row.onScreen) << row.x << "," << row.y << " at scale " << row.scale;
        if (point) {
            EXPECT_EQ(point->x, row.screenX) << row.x << "," << row.y;
            EXPECT_EQ(point->y, row.screenY) << row.x << "," << row.y;
        }
    }
}

TEST(InputMapTest, SmallScreensAreShownTwiceTheirSize)
{
    struct Row {
        int width, height, scale;
    } rows[] = {{240, 320, 2}, {320, 240, 2}, {240, 240, 2}, {480, 640, 1}, {640, 480, 1}, {480, 800, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(DefaultScale(row.width, row.height), row.scale) << row.width << "x" << row.height;
}

}  // namespace
}  // namespace cedev::viewer
