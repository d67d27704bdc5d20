/*
 * Gregorian calendar arithmetic for the calendar and clock pages: leap years, month lengths,
 * weekdays, week numbers and English month and day names. DayOfYear sums DaysInMonth over the
 * earlier months, and WeekOfYear combines that sum with the weekday of 1 January.
 */
#include "CalendarMath.h"

namespace {

bool IsLeapYear(INT year)
{
    // 2024 and 2000 are leap years; 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

INT DayOfYear(INT year, INT month, INT day)
{
    INT days = day;
    // 5 March 2024 gives 31 + 29 + 5 = 65.
    for (INT m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days;
}

}  // namespace

INT DaysInMonth(INT year, INT month)
{
    constexpr INT kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12 because it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Sakamoto's method: months shifted so that the leap day ends the year.
INT DayOfWeek(INT year, INT month, INT day)
{
    constexpr INT kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    // For 1 January 2024, year becomes 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1,
    // which is Monday.
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

INT WeekOfYear(INT year, INT month, INT day, INT firstDay)
{
    // For 2024, a week starting on Monday gives lead 0, and one starting on Sunday gives lead 1.
    const INT lead = (DayOfWeek(year, 1, 1) - firstDay + 7) % 7;  // days of week 1 before 1 January
    // Sunday 7 January 2024 falls in week 1 when weeks start on Monday: (6 + 0) / 7 + 1. When
    // weeks start on Sunday it falls in week 2: (6 + 1) / 7 + 1.
    return (DayOfYear(year, month, day) - 1 + lead) / 7 + 1;
}

const WCHAR* MonthName(INT month)
{
    constexpr const WCHAR* kNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
    return kNames[(month - 1) % 12];
}

const WCHAR* DayName(INT dayOfWeek)
{
    constexpr const WCHAR* kNames[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                        u"Thursday", u"Friday", u"Saturday"};
    return kNames[dayOfWeek % 7];
}
