// The wall clock. It is independent of the tick clock: a test's manual
// GetTickCount does not stop the time of day.
#include <ce/kernel.h>

#include <sys/time.h>

#include <ctime>

namespace {

void Fill(const std::tm& parts, long microseconds, LPSYSTEMTIME time)
{
    time->wYear = static_cast<WORD>(parts.tm_year + 1900);
    time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time->wDay = static_cast<WORD>(parts.tm_mday);
    time->wHour = static_cast<WORD>(parts.tm_hour);
    time->wMinute = static_cast<WORD>(parts.tm_min);
    time->wSecond = static_cast<WORD>(parts.tm_sec);
    time->wMilliseconds = static_cast<WORD>(microseconds / 1000);
}

void Now(LPSYSTEMTIME time, bool local)
{
    if (!time)
        return;
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::time_t seconds = now.tv_sec;
    std::tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    Fill(parts, now.tv_usec, time);
}

}  // namespace

CE_API void GetSystemTime(LPSYSTEMTIME time)
{
    Now(time, false);
}

CE_API void GetLocalTime(LPSYSTEMTIME time)
{
    Now(time, true);
}
