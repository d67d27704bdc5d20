// The calendar's arithmetic against dates whose answers are known.
#include "CalendarMath.h"

#include <gtest/gtest.h>

namespace {

struct DateRow {
    INT year, month, day;
    INT daysInMonth;
    INT dayOfWeek;        // 0 = Sunday
    INT weekFromMonday;
    INT weekFromSunday;
};

TEST(CalendarMathTest, KnownDates)
{
    const DateRow rows[] = {
        {2026, 1, 1, 31, 4, 1, 1},     // a Thursday
        {2026, 1, 5, 31, 1, 2, 2},     // the first Monday
        {2026, 1, 4, 31, 0, 1, 2},     // the first Sunday
        {2026, 12, 13, 31, 0, 50, 51},
        {2024, 2, 29, 29, 4, 9, 9},    // leap day
        {2023, 2, 28, 28, 2, 10, 9},   // 1 January a Sunday
        {1900, 2, 1, 28, 4, 5, 5},     // a century is no leap year
        {2000, 2, 1, 29, 2, 6, 6},     // but every fourth is
        {2000, 1, 1, 31, 6, 1, 1},     // a Saturday
        {2026, 4, 30, 30, 4, 18, 18},
    };
    for (const DateRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.day);
        EXPECT_EQ(DaysInMonth(row.year, row.month), row.daysInMonth);
        EXPECT_EQ(DayOfWeek(row.year, row.month, row.day), row.dayOfWeek);
        EXPECT_EQ(WeekOfYear(row.year, row.month, row.day, 1), row.weekFromMonday);
        EXPECT_EQ(WeekOfYear(row.year, row.month, row.day, 0), row.weekFromSunday);
    }
}

TEST(CalendarMathTest, MonthNumbersStepOverTheYear)
{
    const INT december = MonthNumber(2026, 12);
    EXPECT_EQ(YearOf(december + 1), 2027);
    EXPECT_EQ(MonthOf(december + 1), 1);
    EXPECT_EQ(YearOf(december - 11), 2026);
    EXPECT_EQ(MonthOf(december - 11), 1);
    EXPECT_EQ(MonthOf(december - 12), 12);
    EXPECT_EQ(std::u16string(MonthName(MonthOf(december))), u"December");
    EXPECT_EQ(std::u16string(DayName(DayOfWeek(2026, 12, 14))), u"Monday");
}

}  // namespace
