/*
 * Reads and writes the two clock settings as numbers in the Data key, and formats a time for the
 * clock face.
 */
#include "ClockSettings.h"

#include "DataValues.h"

#include <ce/ce.h>

ClockSettings ClockSettings::Read(HKEY dataKey)
{
    ClockSettings settings;
    // A missing value reads as 1, which means 24-hour time and weeks starting on Monday.
    settings.use24Hour = ReadDataNumber(dataKey, kUse24HourValue, 1) != 0;
    // Any nonzero stored value reads as Monday, so firstDay stays either 0 or 1.
    settings.firstDay = ReadDataNumber(dataKey, kFirstDayValue, 1) == 0 ? 0 : 1;
    return settings;
}

void ClockSettings::Write(HKEY dataKey) const
{
    WriteDataNumber(dataKey, kUse24HourValue, use24Hour ? 1 : 0);
    WriteDataNumber(dataKey, kFirstDayValue, static_cast<DWORD>(firstDay));
}

std::u16string FormatTime(const SYSTEMTIME& time, bool use24Hour)
{
    WCHAR text[16];
    if (use24Hour) {
        swprintf_s(text, u"%02d:%02d", time.wHour, time.wMinute);
    } else {
        // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
        const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
        swprintf_s(text, u"%d:%02d %s", hour, time.wMinute, time.wHour < 12 ? u"AM" : u"PM");
    }
    return text;
}
