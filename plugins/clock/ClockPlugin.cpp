/*
 * Runs the clock page. Build lists a local-time node and a universal-time node, each subtitled
 * with that clock's date. Draw paints each node as a framed face showing the time read at the
 * moment of drawing. The first soft key flips between 12-hour and 24-hour display, saves the
 * choice in the shared settings and asks for a rebuild; the second closes the panel. The node's
 * value selects the time source in TimeOf.
 */
#include "ClockPlugin.h"

#include "CalendarMath.h"
#include "CellDrawing.h"
#include "ClockSettings.h"
#include "PluginRecord.h"

#include <ce/ce.h>

#include <algorithm>

namespace {

constexpr COLORREF kFaceColour = RGB(30, 40, 70);

SYSTEMTIME TimeOf(INT clock)
{
    SYSTEMTIME time{};
    // kUniversalClock reads UTC; any other value reads local time.
    clock == kUniversalClock ? GetSystemTime(&time) : GetLocalTime(&time);
    return time;
}

void AddClock(NodeList& list, INT clock)
{
    const SYSTEMTIME time = TimeOf(clock);
    WCHAR subtitle[40];
    // Gives, for example, "Tuesday 5 March 2024". wDayOfWeek uses 0 for Sunday, just as DayName
    // does.
    swprintf_s(subtitle, u"%s %d %s %d", DayName(time.wDayOfWeek), time.wDay, MonthName(time.wMonth), time.wYear);
    list.Add(clock == kUniversalClock ? u"Universal time" : u"Local time", subtitle).value = clock;
}

}  // namespace

ClockPlugin::ClockPlugin(CVantoro* host, HKEY dataKey)
    : host_(host), use24Hour_(ClockSettings::Read(dataKey).use24Hour)
{
}

CVantoroNode* ClockPlugin::Build(const BuildNodeCancel* cancel, INT* count)
{
    auto list = std::make_unique<NodeList>();
    AddClock(*list, kLocalClock);
    AddClock(*list, kUniversalClock);
    // Cancellation is checked only once both nodes exist; a cancelled build answers with nothing
    // and a count of 0.
    if (IsBuildNodeCancelled(cancel)) {
        *count = 0;
        return nullptr;
    }
    return lists_.Hand(std::move(list), count);
}

// The time is read at every drawing, so the selected clock is current
// whenever the page is drawn.
INT ClockPlugin::Draw(const PageNode& node, HDC dc, const RECT& cell, bool selected, COLORREF accent) const
{
    // The accent fills a rectangle 1 pixel in from the cell edge. The tile is drawn 3 pixels in
    // over it, so the accent shows as a frame around the face.
    const RECT rim = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    HBRUSH brush = CreateSolidBrush(accent);
    FillRect(dc, &rim, brush);
    DeleteObject(brush);
    DrawTile(dc, cell, kFaceColour, selected);
    const int height = cell.bottom - cell.top;
    const RECT top = {cell.left, cell.top + 4, cell.right, cell.top + height / 3 + 2};
    const RECT rest = {cell.left, cell.top + height / 3, cell.right, cell.bottom - 4};
    DrawCentredText(dc, top, node.value == kUniversalClock ? u"UTC" : u"Here", height / 5, RGB(170, 190, 230));
    const std::u16string time = FormatTime(TimeOf(node.value), use24Hour_.load());
    const int width = cell.right - cell.left;
    // The text size is the smaller of a third of the cell's height and twice its width over one
    // more than the character count. For a 90 by 60 cell and "2:05 PM": min(20, 180 / 8 = 22) =
    // 20.
    DrawCentredText(dc, rest, time, std::min(height / 3, width * 2 / static_cast<int>(time.size() + 1)),
                    RGB(255, 255, 255));
    return 1;
}

void ClockPlugin::GetSoftKeys(SoftKey* first, SoftKey* second) const
{
    // The first key is labelled with the format it would switch to.
    ShowSoftKeys(first, use24Hour_.load() ? u"12-hour" : u"24-hour", second, u"Close");
}

void ClockPlugin::SoftKeyCommand(CVantoroPlugin* record, INT isFirst)
{
    if (!isFirst) {
        host_->ClosePanel(record);
        return;
    }
    // The new mode is stored before the rebuild so that Draw already uses it. Update also writes
    // it to the Data key.
    const bool use24Hour = !use24Hour_.load();
    use24Hour_.store(use24Hour);
    ClockSettings::Update(host_, record, [use24Hour](ClockSettings& settings) { settings.use24Hour = use24Hour; });
    host_->RequestBuildNodes(record);
}
