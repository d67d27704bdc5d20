// Dates of the Gregorian calendar, as the calendar page counts them.
#pragma once

#include <ce/types.h>

// A month as one number: year * 12 + (month - 1), so that adding one steps
// over the end of a year.
inline INT MonthNumber(INT year, INT month)
{
    return year * 12 + (month - 1);
}
inline INT YearOf(INT monthNumber)
{
    return monthNumber / 12;
}
inline INT MonthOf(INT monthNumber)
{
    return monthNumber % 12 + 1;
}

INT DaysInMonth(INT year, INT month);
// 0 = Sunday ... 6 = Saturday.
INT DayOfWeek(INT year, INT month, INT day);
// The week of the year that holds the day, weeks beginning on firstDay
// (0 = Sunday, 1 = Monday); the week of 1 January is week 1.
INT WeekOfYear(INT year, INT month, INT day, INT firstDay);

const WCHAR* MonthName(INT month);
const WCHAR* DayName(INT dayOfWeek);
