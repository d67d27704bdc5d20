// The clock module's settings, kept in the item's "Data" key and shared by
// its two pages, and the options procedure that edits them (ClockOptions.cpp).
#pragma once

#include <VantoroPlugin.h>
#include <ce/kernel.h>
#include <ce/registry.h>

#include <string>

inline constexpr const WCHAR* kUse24HourValue = u"Use24Hour";
inline constexpr const WCHAR* kFirstDayValue = u"FirstDayOfWeek";

struct ClockSettings {
    bool use24Hour = true;
    INT firstDay = 1;  // 0 = Sunday, 1 = Monday

    static ClockSettings Read(HKEY dataKey);
    void Write(HKEY dataKey) const;
    // Changes the settings in the plugin's "Data" key, opened through the host.
    template <typename Change>
    static void Update(CVantoro* host, CVantoroPlugin* record, Change change)
    {
        HKEY key = nullptr;
        host->OpenPluginDataKey(record, &key);
        if (!key)
            return;
        ClockSettings settings = Read(key);
        change(settings);
        settings.Write(key);
        RegCloseKey(key);
    }
};

// "14:05" or "2:05 PM".
std::u16string FormatTime(const SYSTEMTIME& time, bool use24Hour);

// This module, whose resources hold the options dialog; DllMain receives it.
HINSTANCE ClockModule();

// The options: a dialog from the module's resources with the 24-hour check
// box and the week's first day; OK writes both, Cancel leaves the key as it
// was. Answers 1 when the settings were written.
INT WINAPI ShowClockOptions(HWND parent, HKEY dataKey);
