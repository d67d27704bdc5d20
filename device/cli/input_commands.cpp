// The pen and the keys, as the device's hardware gives them.
#include "cli/commands.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace cedev::cli {

namespace {

// Pen positions of a swipe come this often, as a digitiser reports them.
constexpr long kSwipeStepMs = 10;
constexpr long kDefaultSwipeMs = 300;
constexpr long kMaxDurationMs = 60000;

struct KeyName {
    const char* name;
    UINT virtualKey;
};
// The soft keys are F1 and F2 on the platform, the action key 0x86.
constexpr KeyName kKeys[] = {
    {"up", 0x26},     {"down", 0x28},     {"left", 0x25},     {"right", 0x27},      {"enter", 0x0D},
    {"escape", 0x1B}, {"action", 0x86},   {"softleft", 0x70}, {"softright", 0x71},
};

bool ParsePoint(const std::string& x, const std::string& y, POINT& point, std::string& problem)
{
    long px = 0, py = 0;
    if (!ParseInt(x, 0, 65535, px) || !ParseInt(y, 0, 65535, py)) {
        problem = "coordinates are pixels: whole numbers from 0";
        return false;
    }
    point = {static_cast<LONG>(px), static_cast<LONG>(py)};
    return true;
}

bool OnScreen(POINT point)
{
    int width = 0, height = 0;
    CeScreenPixels(&width, &height);
    if (point.x < width && point.y < height)
        return true;
    std::fprintf(stderr, "cedev: %ld,%ld lies outside the %dx%d screen\n", static_cast<long>(point.x),
                 static_cast<long>(point.y), width, height);
    return false;
}

void Pause(long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

int Tap(Context& context, const Args& args)
{
    POINT point{};
    std::string problem;
    if (args.size() != 2)
        return UsageError("tap");
    if (!ParsePoint(args[0], args[1], point, problem))
        return UsageError("tap", problem);
    if (!DeviceRuns(context))
        return kFailure;
    if (!OnScreen(point))
        return kFailure;
    CeInjectPen(point.x, point.y, TRUE);
    CeInjectPen(point.x, point.y, FALSE);
    return kSuccess;
}

int Swipe(Context& context, const Args& args)
{
    POINT from{}, to{};
    long duration = kDefaultSwipeMs;
    std::string problem;
    if (args.size() != 4 && args.size() != 5)
        return UsageError("swipe");
    if (!ParsePoint(args[0], args[1], from, problem) || !ParsePoint(args[2], args[3], to, problem))
        return UsageError("swipe", problem);
    if (args.size() == 5 && !ParseInt(args[4], 0, kMaxDurationMs, duration))
        return UsageError("swipe", "the duration is milliseconds, up to 60000");
    if (!DeviceRuns(context))
        return kFailure;
    if (!OnScreen(from) || !OnScreen(to))
        return kFailure;
    const long steps = std::max(1L, duration / kSwipeStepMs);
    CeInjectPen(from.x, from.y, TRUE);
    for (long i = 1; i <= steps; ++i) {
        Pause(duration / steps);
        CeInjectPen(static_cast<int>(from.x + (to.x - from.x) * i / steps),
                    static_cast<int>(from.y + (to.y - from.y) * i / steps), TRUE);
    }
    CeInjectPen(to.x, to.y, FALSE);
    return kSuccess;
}

int Key(Context& context, const Args& args)
{
    if (args.size() != 1 && args.size() != 3)
        return UsageError("key");
    long hold = 0;
    if (args.size() == 3 && (args[1] != "--hold" || !ParseInt(args[2], 0, kMaxDurationMs, hold)))
        return UsageError("key", "--hold takes milliseconds, up to 60000");
    long virtualKey = 0;
    for (const KeyName& key : kKeys)
        if (args[0] == key.name)
            virtualKey = key.virtualKey;
    if (!virtualKey && !ParseInt(args[0], 1, 254, virtualKey))
        return UsageError("key", "unknown key '" + args[0] + "'");
    if (!DeviceRuns(context))
        return kFailure;
    CeInjectKey(static_cast<UINT>(virtualKey), TRUE);
    if (hold)
        Pause(hold);
    CeInjectKey(static_cast<UINT>(virtualKey), FALSE);
    return kSuccess;
}

}  // namespace cedev::cli
