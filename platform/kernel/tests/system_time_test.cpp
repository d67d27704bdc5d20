// The wall clock: both forms agree with the C library's reading of the same
// moment, and the time of day goes on while the tick clock is manual.
#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Minutes since the epoch of a reading, to compare readings taken a moment apart.
long long MinutesOf(const SYSTEMTIME& t)
{
    std::tm parts{};
    parts.tm_year = t.wYear - 1900;
    parts.tm_mon = t.wMonth - 1;
    parts.tm_mday = t.wDay;
    parts.tm_hour = t.wHour;
    parts.tm_min = t.wMinute;
    return static_cast<long long>(timegm(&parts)) / 60;
}

TEST(SystemTimeTest, UniversalAndLocalReadingsMatchTheCLibrary)
{
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "universal");
        SYSTEMTIME t{};
        const std::time_t before = std::time(nullptr);
        local ? GetLocalTime(&t) : GetSystemTime(&t);
        std::tm parts{};
        local ? localtime_r(&before, &parts) : gmtime_r(&before, &parts);
        SYSTEMTIME expected{};
        expected.wYear = static_cast<WORD>(parts.tm_year + 1900);
        expected.wMonth = static_cast<WORD>(parts.tm_mon + 1);
        expected.wDay = static_cast<WORD>(parts.tm_mday);
        expected.wHour = static_cast<WORD>(parts.tm_hour);
        expected.wMinute = static_cast<WORD>(parts.tm_min);
        const long long apart = MinutesOf(t) - MinutesOf(expected);
        EXPECT_TRUE(apart == 0 || apart == 1) << "readings " << apart << " minutes apart";
        if (apart == 0) {
            EXPECT_EQ(t.wDayOfWeek, parts.tm_wday);
        }
        EXPECT_GE(t.wMonth, 1);
        EXPECT_LE(t.wMonth, 12);
        EXPECT_LT(t.wMilliseconds, 1000);
    }
}

TEST(SystemTimeTest, TimeOfDayIgnoresTheManualTickClock)
{
    CeClockSetManual(TRUE);
    SYSTEMTIME t{};
    GetSystemTime(&t);
    CeClockSetManual(FALSE);
    EXPECT_GE(t.wYear, 2024) << "the wall clock, not ticks since start";
    GetSystemTime(nullptr);  // tolerated
}

}  // namespace
