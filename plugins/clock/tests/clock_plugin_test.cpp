// The clock module on a device of the test's own: its two plugins, the
// calendar's month nodes that keep the panel open, the clock's own cells,
// the soft keys that change the settings in the "Data" key and the options
// dialog of the options procedure.
#include "../../common/tests/sample_plugin_fixture.h"

#include "CalendarMath.h"
#include "ClockResources.h"

#include "user/tests/device_fixture.h"

#include <functional>
#include <thread>

namespace {

constexpr const WCHAR* kUse24Hour = u"Use24Hour";
constexpr const WCHAR* kFirstDay = u"FirstDayOfWeek";

class ClockPluginTest : public SamplePluginTest {
protected:
    void SetUp() override { Load(CLOCK_MODULE_PATH, "clock.dll"); }

    static INT ThisMonth()
    {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return MonthNumber(now.wYear, now.wMonth);
    }
    static std::u16string MonthText(INT month)
    {
        return std::u16string(MonthName(MonthOf(month))) + u" " + Decimal(YearOf(month));
    }
    // The month a calendar list shows: the first day's subtitle names its year,
    // the title its month.
    static void ExpectMonth(const CVantoroNode* first, INT month, INT count)
    {
        const auto nodes = Chain(first);
        ASSERT_EQ(static_cast<INT>(nodes.size()), 2 + DaysInMonth(YearOf(month), MonthOf(month)));
        EXPECT_EQ(count, static_cast<INT>(nodes.size()));
        EXPECT_EQ(std::u16string(nodes[0]->Title), u"Next month");
        EXPECT_EQ(std::u16string(nodes[0]->Subtitle), MonthText(month + 1));
        EXPECT_EQ(std::u16string(nodes[1]->Title), u"Previous month");
        EXPECT_EQ(std::u16string(nodes[1]->Subtitle), MonthText(month - 1));
        EXPECT_TRUE(std::u16string(nodes[2]->Title).ends_with(u" 1 " + std::u16string(MonthName(MonthOf(month)))));
        EXPECT_TRUE(std::u16string(nodes[2]->Subtitle).ends_with(u", " + Decimal(YearOf(month))));
    }
};

TEST_F(ClockPluginTest, OffersTheCalendarAndTheClockWithOptions)
{
    AvailablePluginInfo entries[kMaxAvailablePlugins] = {};
    INT count = kMaxAvailablePlugins;
    ASSERT_NE(query_(entries, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[0].PluginId, 0);
    EXPECT_EQ(std::u16string(entries[0].Name), u"Calendar");
    EXPECT_EQ(entries[1].PluginId, 1);
    EXPECT_EQ(std::u16string(entries[1].Name), u"Clock");
    EXPECT_NE(settings_(0), nullptr);
    EXPECT_EQ(settings_(0), settings_(1)) << "one set of options for both";
    EXPECT_EQ(settings_(2), nullptr);
    INT one = 1;
    EXPECT_EQ(query_(entries, &one), 0);
}

struct TurnRow {
    const char* name;
    std::vector<INT> chosen;  // nodes chosen in turn: 0 next month, 1 previous month
    INT shift;                // months from now shown afterwards
};

TEST_F(ClockPluginTest, MonthNodesTurnThePageWithoutClosingIt)
{
    const TurnRow rows[] = {
        {"next", {0}, 1},
        {"a year on", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12},
        {"back and forth", {1, 1, 0}, -1},
    };
    for (const TurnRow& row : rows) {
        SCOPED_TRACE(row.name);
        CVantoroPlugin* plugin = Create(0);
        BuildCall build;
        CVantoroNode* first = build.Run(plugin);
        ExpectMonth(first, ThisMonth(), build.count);
        EXPECT_NE(first->Icon, nullptr) << "an arrow";
        EXPECT_NE(first->Next->Icon, nullptr);
        for (INT chosen : row.chosen) {
            CVantoroNode* node = chosen == 0 ? first : first->Next;
            EXPECT_EQ(plugin->QueryActivateNode(plugin, node), 0) << "no closing wipe";
            BYTE keepOpen = 0;
            plugin->ActivateNode(plugin, node, &keepOpen);
            EXPECT_EQ(keepOpen, 1);
            BuildCall rebuild;
            first = rebuild.Run(plugin);
        }
        BuildCall last;
        CVantoroNode* shown = last.Run(plugin);
        ExpectMonth(shown, ThisMonth() + row.shift, last.count);
        Destroy(plugin);
    }
}

TEST_F(ClockPluginTest, ChoosingADayClosesThePanel)
{
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    CVantoroNode* day = build.Run(plugin)->Next->Next;
    EXPECT_EQ(day->Icon, nullptr);
    EXPECT_EQ(plugin->QueryActivateNode(plugin, day), 1);
    BYTE keepOpen = 0;
    plugin->ActivateNode(plugin, day, &keepOpen);
    EXPECT_EQ(keepOpen, 0);
    BuildCall again;
    CVantoroNode* shown = again.Run(plugin);
    ExpectMonth(shown, ThisMonth(), again.count);
}

TEST_F(ClockPluginTest, CalendarSoftKeysGoBackToTodayAndChangeTheFirstDay)
{
    CVantoroPlugin* plugin = Create(0, {Number(kFirstDay, 1)});
    SoftKey keys[2] = {};
    plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
    EXPECT_EQ(std::u16string(keys[0].Label), u"Today");
    EXPECT_EQ(std::u16string(keys[1].Label), u"Sunday first");

    BuildCall build;
    BYTE keepOpen = 0;
    plugin->ActivateNode(plugin, build.Run(plugin), &keepOpen);
    plugin->SoftKeyCommand(plugin, nullptr, 1);
    BuildCall today;
    CVantoroNode* shown = today.Run(plugin);
    ExpectMonth(shown, ThisMonth(), today.count);

    plugin->SoftKeyCommand(plugin, nullptr, 0);
    EXPECT_EQ(DataNumber(kFirstDay), 0u);
    EXPECT_EQ(host_.Services(), (std::vector<std::string>{"RequestBuildNodes", "OpenPluginDataKey", "RequestBuildNodes"}));
    SoftKey after[2] = {};
    plugin->GetSoftKeys(plugin, &after[0], &after[1]);
    EXPECT_EQ(std::u16string(after[1].Label), u"Monday first");
    EXPECT_EQ(DataNumber(kUse24Hour), 1u) << "the other setting is written as it was";
}

TEST_F(ClockPluginTest, ClockPageReadsTheTimeAgainInPlace)
{
    CVantoroPlugin* plugin = Create(1, {Number(kUse24Hour, 1)});
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    EXPECT_EQ(Titles(first), (std::vector<std::u16string>{u"Local time", u"Universal time"}));
    EXPECT_EQ(plugin->QueryActivateNode(plugin, first), 0);
    BYTE keepOpen = 0;
    plugin->ActivateNode(plugin, first, &keepOpen);
    EXPECT_EQ(keepOpen, 1);

    SoftKey keys[2] = {};
    plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
    EXPECT_EQ(std::u16string(keys[0].Label), u"12-hour");
    plugin->SoftKeyCommand(plugin, first, 1);
    EXPECT_EQ(DataNumber(kUse24Hour), 0u);
    plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
    EXPECT_EQ(std::u16string(keys[0].Label), u"24-hour");
    plugin->SoftKeyCommand(plugin, first, 0);
    EXPECT_EQ(host_.Services(),
              (std::vector<std::string>{"OpenPluginDataKey", "RequestBuildNodes", "ClosePanel"}));
}

// Draws a node into a white 60 x 53 cell of a memory bitmap.
struct DrawnCell {
    INT result;
    COLORREF inside;  // a point inside the tile, clear of its text
    COLORREF corner;  // the cell's corner, outside the tile
    COLORREF face;    // the clock face's colour as the bitmap stores it
    COLORREF rim;     // just inside the cell's corner
    COLORREF bar;     // where a day that begins a week has its mark
    COLORREF accent;  // the item's Color as the bitmap stores it
};

DrawnCell Draw(CVantoroPlugin* plugin, CVantoroNode* node)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 53);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT cell = {0, 0, 60, 53};
    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const COLORREF face = SetPixel(dc, 59, 0, RGB(30, 40, 70));
    const COLORREF accent = SetPixel(dc, 58, 0, plugin->Color);
    BYTE caption = 1;
    const INT result = plugin->DrawNode(plugin, node, dc, nullptr, &cell, TRUE, &caption);
    DrawnCell drawn{result, GetPixel(dc, 10, 47), GetPixel(dc, 0, 0), face, GetPixel(dc, 1, 1), GetPixel(dc, 4, 26),
                    accent};
    EXPECT_EQ(caption, 1) << "the captions stay";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

TEST_F(ClockPluginTest, OwnCellsForDaysAndClocksTheHostsForMonthNodes)
{
    CVantoroPlugin* calendar = Create(0, {Number(kFirstDay, 1)});
    calendar->Color = RGB(200, 0, 0);
    BuildCall build;
    CVantoroNode* first = build.Run(calendar);
    EXPECT_EQ(Draw(calendar, first).result, 0) << "a month node is the host's to draw";
    for (CVantoroNode* day = first->Next->Next; day; day = day->Next) {
        const bool monday = std::u16string(day->Title).find(u"Monday") != std::u16string::npos;
        const DrawnCell cell = Draw(calendar, day);
        EXPECT_EQ(cell.result, 1);
        EXPECT_EQ(cell.corner, RGB(255, 255, 255));
        EXPECT_EQ(cell.bar == cell.accent, monday) << "the week's first day is marked: " << day->Index;
    }

    CVantoroPlugin* clock = Create(1);
    clock->Color = RGB(0, 160, 0);
    BuildCall clocks;
    const DrawnCell clockCell = Draw(clock, clocks.Run(clock));
    EXPECT_EQ(clockCell.result, 1);
    EXPECT_EQ(clockCell.inside, clockCell.face);
    EXPECT_EQ(clockCell.rim, clockCell.accent) << "framed in the item's colour";
    EXPECT_EQ(clockCell.corner, RGB(255, 255, 255));
}

// Uses the options dialog as a person does, with the pen and the keys,
// from a thread of its own while the procedure's modal loop runs. As a
// person looks before the next tap, each step waits until the dialog shows
// its effect: the device aims a key or a tap when it arrives, so a step
// sent too early would reach the window that had the focus or the pen
// before.
class DialogUser {
public:
    enum Step { kTapCheckBox, kOpenDays, kTapSunday, kTapOk, kTapCancel, kTab, kUp, kEnter, kEscape };

    explicit DialogUser(std::vector<Step> steps)
        : thread_([steps] {
              HWND dialog = nullptr;
              // The dialog takes the keys once it is the foreground window.
              while (!(dialog = FindWindowW(WC_DIALOG, u"Clock Options")) || GetForegroundWindow() != dialog)
                  std::this_thread::yield();
              for (Step step : steps)
                  Take(dialog, step);
          })
    {
    }
    ~DialogUser() { thread_.join(); }

private:
    template <typename Done>
    static void WaitUntil(Done done)
    {
        while (!done())
            std::this_thread::yield();
    }
    static void Tap(POINT p)
    {
        CeInjectPen(p.x, p.y, TRUE);
        CeInjectPen(p.x, p.y, FALSE);
    }
    static void Key(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
    }
    static POINT Centre(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static bool ListShown()
    {
        HWND list = FindWindowW(u"ComboLBox", nullptr);
        return list && IsWindowVisible(list);
    }
    // A change the step makes shows before the next step.
    template <typename Look>
    static void ThenSeeChange(Look look, const std::function<void()>& act)
    {
        const auto before = look();
        act();
        WaitUntil([&] { return look() != before; });
    }
    static void Take(HWND dialog, Step step)
    {
        HWND days = GetDlgItem(dialog, IDC_FIRST_DAY);
        switch (step) {
        case kTapCheckBox:
            ThenSeeChange([&] { return IsDlgButtonChecked(dialog, IDC_USE_24_HOUR); },
                          [&] { Tap(Centre(GetDlgItem(dialog, IDC_USE_24_HOUR))); });
            break;
        case kOpenDays:
            ThenSeeChange(ListShown, [&] { Tap(Centre(days)); });
            break;
        case kTapSunday:  // the first of the list's two entries
            ThenSeeChange(ListShown, [] {
                RECT r{};
                GetWindowRect(FindWindowW(u"ComboLBox", nullptr), &r);
                Tap({(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4});
            });
            break;
        case kTab:
            ThenSeeChange(GetFocus, [] { Key(VK_TAB); });
            break;
        case kUp:
            ThenSeeChange([&] { return SendMessageW(days, CB_GETCURSEL, 0, 0); }, [] { Key(VK_UP); });
            break;
        case kEnter:
        case kEscape:
            // Closes the open list, or ends the dialog.
            if (ListShown())
                ThenSeeChange(ListShown, [step] { Key(step == kEnter ? VK_RETURN : VK_ESCAPE); });
            else
                Key(step == kEnter ? VK_RETURN : VK_ESCAPE);
            break;
        case kTapOk:
        case kTapCancel:
            Tap(Centre(GetDlgItem(dialog, step == kTapOk ? IDOK : IDCANCEL)));
            break;
        }
    }

    std::thread thread_;
};

struct OptionsRow {
    const char* name;
    std::vector<DialogUser::Step> steps;
    DWORD use24Hour;  // stored afterwards
    DWORD firstDay;
};

// The key holds 5 for both values before each row: what OK writes is the
// settings as the module reads them (any nonzero is 24 hours, anything but
// Sunday is Monday) with the user's changes; Cancel writes nothing.
TEST_F(ClockPluginTest, OptionsDialogWritesOnOkAndCancelKeepsTheKey)
{
    using S = DialogUser;
    const OptionsRow rows[] = {
        {"enter at once", {S::kEnter}, 1, 1},
        {"the check box, then OK", {S::kTapCheckBox, S::kTapOk}, 0, 1},
        {"Sunday from the list, then enter", {S::kOpenDays, S::kTapSunday, S::kEnter}, 1, 0},
        {"keys alone: tab to the list, up, enter", {S::kTab, S::kUp, S::kEnter}, 1, 0},
        {"escape in the open list closes only the list", {S::kOpenDays, S::kEscape, S::kTapCheckBox, S::kEnter},
         0, 1},
        {"changes, then escape", {S::kTapCheckBox, S::kOpenDays, S::kTapSunday, S::kEscape}, 5, 5},
        {"changes, then Cancel", {S::kTapCheckBox, S::kTapCancel}, 5, 5},
    };
    for (const OptionsRow& row : rows) {
        SCOPED_TRACE(row.name);
        HKEY key = WriteDataKey({Number(kUse24Hour, 5), Number(kFirstDay, 5)});
        RegCloseKey(key);
        RegOpenKeyExW(HKEY_CURRENT_USER, kDataKeyPath, 0, KEY_ALL_ACCESS, &key);
        INT answer = -1;
        {
            DialogUser user(row.steps);
            answer = settings_(0)(nullptr, key);
        }
        RegCloseKey(key);
        EXPECT_EQ(answer, row.use24Hour == 5 ? 0 : 1);
        EXPECT_EQ(DataNumber(kUse24Hour), row.use24Hour);
        EXPECT_EQ(DataNumber(kFirstDay), row.firstDay);
    }
}

}  // namespace
