// The one clock behind GetTickCount, timed waits, Sleep and timers: real
// milliseconds by default, a manual counter in tests.
#pragma once

#include <ce/types.h>

#include <chrono>
#include <optional>

namespace ce {

class Clock {
public:
    static Clock& Instance();

    DWORD Now() const;
    bool IsManual() const;
    void SetManual(bool manual);
    // Manual clock only; wakes every blocked platform wait so it can see the
    // new time. Ignored on the real clock.
    void Advance(DWORD milliseconds);

    // The real-time point at which `ticks` from now have passed, for waits on
    // the real clock; nothing on the manual clock, where only Advance moves
    // time.
    std::optional<std::chrono::steady_clock::time_point> RealDeadline(DWORD ticks) const;

private:
    Clock();
    std::chrono::steady_clock::time_point start_;
};

// Whether `deadline` (a tick value) has come, wrap-around safe.
inline bool TickReached(DWORD now, DWORD deadline)
{
    return static_cast<int32_t>(now - deadline) >= 0;
}

}  // namespace ce
