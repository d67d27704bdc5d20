// The time the taskbar shows: the wall clock's hours and minutes, with a
// timer that fires at the start of each minute; or a fixed text, so that
// screenshots of a device can be compared exactly.
#pragma once

#include <string>

namespace cedev {

// "HH:MM": the taskbar shows this time for ever instead of the wall clock's.
inline constexpr const char* kShellTimeEnv = "CEDEV_SHELL_TIME";

class ShellClock {
public:
    // `frozenText` ("09:41") is shown for ever; empty follows the wall clock.
    explicit ShellClock(std::string frozenText);
    ~ShellClock();
    ShellClock(const ShellClock&) = delete;
    ShellClock& operator=(const ShellClock&) = delete;

    // "HH:MM", 24-hour.
    std::string Text() const;
    // Readable when a new minute has begun; -1 for a frozen clock.
    int Fd() const { return fd_; }
    // Reads the timer and sets it for the next minute.
    void Acknowledge();

    // Whether `text` is a time the taskbar can show: "HH:MM".
    static bool IsValidText(const std::string& text);
    // The valid time of kShellTimeEnv, or empty.
    static std::string FrozenTextFromEnvironment();

private:
    void ArmForNextMinute();

    std::string frozen_;
    int fd_ = -1;
};

}  // namespace cedev
