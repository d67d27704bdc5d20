#include "ClockSettings.h"

#include "DataValues.h"

#include <ce/ce.h>

ClockSettings ClockSettings::Read(HKEY dataKey)
{
    ClockSettings settings;
    settings.use24Hour = ReadDataNumber(dataKey, kUse24HourValue, 1) != 0;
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
        const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
        swprintf_s(text, u"%d:%02d %s", hour, time.wMinute, time.wHour < 12 ? u"AM" : u"PM");
    }
    return text;
}

INT WINAPI ShowClockOptions(HWND parent, HKEY dataKey)
{
    ClockSettings settings = ClockSettings::Read(dataKey);
    const int hours = MessageBoxW(parent, u"Show the time with 24 hours?", u"Clock Options", MB_YESNOCANCEL);
    if (hours == IDCANCEL)
        return 0;
    const int monday = MessageBoxW(parent, u"Does the week begin on Monday?", u"Clock Options", MB_YESNOCANCEL);
    if (monday == IDCANCEL)
        return 0;
    settings.use24Hour = hours == IDYES;
    settings.firstDay = monday == IDYES ? 1 : 0;
    settings.Write(dataKey);
    return 1;
}
