/*
 * Runs the calendar page. Build lists two month-turning nodes, followed by one node for each day
 * of the shown month. Draw paints each day cell as a tile, and Activate and the soft keys move the
 * shown month or swap the week's first day. The shown month and the first day are held in atomics,
 * and each call reads them afresh. Every change asks the host to build the nodes again. Day nodes
 * carry their date as yyyymmdd, and Draw splits it back into year, month and day.
 */
#include "CalendarPlugin.h"

#include "CalendarMath.h"
#include "CellDrawing.h"
#include "ClockSettings.h"
#include "PluginRecord.h"

#include <ce/ce.h>

namespace {

constexpr COLORREF kArrowColour = RGB(40, 90, 170);
constexpr COLORREF kDayColour = RGB(255, 255, 255);
constexpr COLORREF kWeekendColour = RGB(255, 228, 228);
constexpr COLORREF kTodayColour = RGB(255, 236, 150);

INT DateValue(INT year, INT month, INT day)
{
    // 5 March 2024 becomes 20240305, which can never equal the month nodes' values of 1 and -1.
    return year * 10000 + month * 100 + day;
}

INT TodayValue()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DateValue(now.wYear, now.wMonth, now.wDay);
}

void AddMonthNode(NodeList& list, INT value, INT monthNumber)
{
    WCHAR subtitle[40];
    swprintf_s(subtitle, u"%s %d", MonthName(MonthOf(monthNumber)), YearOf(monthNumber));
    // The node's value picks both the title and the arrow direction. The subtitle names the month
    // the node leads to.
    PageNode& node = list.Add(value == kNextMonthNode ? u"Next month" : u"Previous month", subtitle);
    node.value = value;
    node.Icon = CreateArrowIcon(value == kNextMonthNode, kArrowColour);
}

void AddDay(NodeList& list, INT year, INT month, INT day, INT firstDay, INT today)
{
    const INT value = DateValue(year, month, day);
    WCHAR title[40];
    WCHAR subtitle[40];
    // Gives, for example, "Today, Tuesday 5 March" with the subtitle "Week 10, 2024" when weeks
    // start on Monday.
    swprintf_s(title, u"%s%s %d %s", value == today ? u"Today, " : u"", DayName(DayOfWeek(year, month, day)), day,
               MonthName(month));
    swprintf_s(subtitle, u"Week %d, %d", WeekOfYear(year, month, day, firstDay), year);
    list.Add(title, subtitle).value = value;
}

INT CurrentMonthNumber()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return MonthNumber(now.wYear, now.wMonth);
}

}  // namespace

CalendarPlugin::CalendarPlugin(CVantoro* host, HKEY dataKey)
    : host_(host), month_(CurrentMonthNumber()), firstDay_(ClockSettings::Read(dataKey).firstDay)
{
}

CVantoroNode* CalendarPlugin::Build(const BuildNodeCancel* cancel, INT* count)
{
    // The month is read once, so the year and the month of every node come from the same value
    // even if Activate changes month_ during the build.
    const INT month = month_.load();
    const INT year = YearOf(month);
    auto list = std::make_unique<NodeList>();
    // Month numbers are linear, so the step crosses years: December 2024 is 24299, and adding 1
    // gives 24300, which is January 2025.
    AddMonthNode(*list, kNextMonthNode, month + 1);
    AddMonthNode(*list, kPreviousMonthNode, month - 1);
    const INT today = TodayValue();
    for (INT day = 1; day <= DaysInMonth(year, MonthOf(month)); ++day)
        AddDay(*list, year, MonthOf(month), day, firstDay_.load(), today);
    // Cancellation is checked only after the whole list is built. A cancelled build hands back
    // nothing and a count of 0.
    if (IsBuildNodeCancelled(cancel)) {
        *count = 0;
        return nullptr;
    }
    // lists_ keeps the list alive until the host passes its first node to Release.
    return lists_.Hand(std::move(list), count);
}

INT CalendarPlugin::Draw(const PageNode& node, HDC dc, const RECT& cell, bool selected, COLORREF accent) const
{
    if (TurnsMonth(node))
        return 0;  // the host's own drawing shows the arrow icon
    // 20240305 splits into 2024, 3 and 5.
    const INT year = node.value / 10000, month = node.value / 100 % 100, day = node.value % 100;
    const INT weekday = DayOfWeek(year, month, day);
    const bool weekend = weekday == 0 || weekday == 6;
    // Today's colour wins over the weekend colour.
    DrawTile(dc, cell, node.value == TodayValue() ? kTodayColour : weekend ? kWeekendColour : kDayColour, selected);
    const int height = cell.bottom - cell.top;
    const RECT top = {cell.left, cell.top + 4, cell.right, cell.top + height / 3 + 2};
    const RECT rest = {cell.left, cell.top + height / 3, cell.right, cell.bottom - 2};
    // The weekday name is cut to three letters, such as "Tue", and drawn in red on Saturday and
    // Sunday.
    DrawCentredText(dc, top, std::u16string(DayName(weekday)).substr(0, 3), height / 5,
                    weekend ? RGB(170, 30, 30) : RGB(90, 90, 100));
    WCHAR number[4];
    swprintf_s(number, u"%d", day);
    DrawCentredText(dc, rest, number, height * 2 / 5, RGB(20, 20, 40));
    // A thin bar in the item's accent colour marks each day that begins a week. The brush is
    // deleted right after the fill.
    if (weekday == firstDay_.load()) {
        const RECT bar = {cell.left + 3, cell.top + 8, cell.left + 6, cell.bottom - 8};
        HBRUSH brush = CreateSolidBrush(accent);
        FillRect(dc, &bar, brush);
        DeleteObject(brush);
    }
    return 1;
}

bool CalendarPlugin::TurnsMonth(const PageNode& node)
{
    return node.value == kNextMonthNode || node.value == kPreviousMonthNode;
}

void CalendarPlugin::Activate(const PageNode& node, BYTE* keepOpen)
{
    if (!TurnsMonth(node))
        return;
    // The node's value is +1 or -1, so adding it turns one month forward or back. Setting keepOpen
    // leaves the panel open.
    month_.fetch_add(node.value);
    *keepOpen = 1;
}

void CalendarPlugin::GetSoftKeys(SoftKey* first, SoftKey* second) const
{
    // The second key is labelled with the day it would switch to.
    ShowSoftKeys(first, u"Today", second, firstDay_.load() == 1 ? u"Sunday first" : u"Monday first");
}

void CalendarPlugin::SoftKeyCommand(CVantoroPlugin* record, INT isFirst)
{
    if (isFirst) {
        // The first key goes back to the current month.
        month_.store(CurrentMonthNumber());
    } else {
        // 1 - x swaps 0 and 1. ClockSettings::Read only ever yields those two values.
        const INT firstDay = 1 - firstDay_.load();
        firstDay_.store(firstDay);
        // The new first day is also written to the Data key, so the options dialog and later pages
        // read it.
        ClockSettings::Update(host_, record, [firstDay](ClockSettings& settings) { settings.firstDay = firstDay; });
    }
    // The rebuild refreshes the month shown and the week numbers in the subtitles.
    host_->RequestBuildNodes(record);
}
