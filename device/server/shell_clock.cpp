#include "server/shell_clock.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace cedev {

ShellClock::ShellClock(std::string frozenText) : frozen_(std::move(frozenText))
{
    if (!frozen_.empty())
        return;
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    ArmForNextMinute();
}

ShellClock::~ShellClock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string ShellClock::Text() const
{
    if (!frozen_.empty())
        return frozen_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::strftime(text, sizeof(text), "%H:%M", &local);
    return text;
}

void ShellClock::Acknowledge()
{
    uint64_t expirations = 0;
    [[maybe_unused]] ssize_t n = read(fd_, &expirations, sizeof(expirations));
    ArmForNextMinute();
}

// An absolute time on the wall clock, so that a clock set forward or back
// still turns the minute on time; setting the clock cancels the timer, which
// then fires at once and is set again.
void ShellClock::ArmForNextMinute()
{
    itimerspec when{};
    when.it_value.tv_sec = (std::time(nullptr) / 60 + 1) * 60;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

std::string ShellClock::FrozenTextFromEnvironment()
{
    const char* text = std::getenv(kShellTimeEnv);
    return text && IsValidText(text) ? text : "";
}

bool ShellClock::IsValidText(const std::string& text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 5 && digit(text[0]) && digit(text[1]) && text[2] == ':' && digit(text[3]) &&
           digit(text[4]) && (text[0] - '0') * 10 + (text[1] - '0') < 24 && text[3] < '6';
}

}  // namespace cedev
