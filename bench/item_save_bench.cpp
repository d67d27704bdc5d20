// The settings applet's save on close of 100 items (the rows taken from the
// Items page's list view, then the renumbering with its record of where each
// item goes), against the same registry calls made directly in one loop: two
// passes of open, colour, copy, close and delete, without the record and
// without the list view. Reported as the counter "ratio" (subject time /
// baseline time; target: ratio <= 1.2) and the subject's absolute time per
// save, "subject_ns", to read beside registry_bench's BM_RenumberItems.
#include "ItemList.h"
#include "RegistryLayout.h"
#include "bench_device.h"
#include "bench_support.h"
#include "settings_writer.h"

#include <ce/ce.h>
#include <ce/commctrl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using bench::Nanoseconds;
using bench::Report;
using vantoro::test::ItemKeyName;

constexpr int kItems = 100;
constexpr COLORREF kColor = 0x00336699;

bench::Device& TheDevice()
{
    static bench::Device device("vantoro-item-save-bench", 240, 320);
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)initialised;
    return device;
}

// Items 0 to 99 with their four values and a "Data" subkey holding a value.
void StoreItems()
{
    for (int i = 0; i < kItems; ++i) {
        const std::u16string key = ItemKeyName(i);
        if (!vantoro::test::StoreItem({key, u"clock.dll", DWORD(i), 0x00FF0000, true}) ||
            !vantoro::test::StoreDword(std::u16string(kSettingsKeyPath) + u"\\Items\\" + key + u"\\Data", u"Nodes", 9))
            std::abort();
    }
}

// The rows as loading leaves them: item i at position i.
void FillRows(HWND listView)
{
    for (int i = 0; i < kItems; ++i) {
        auto* row = new ItemRow{};
        row->itemNumber = i;
        row->color = kColor;
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = row->name;
        item.lParam = reinterpret_cast<LPARAM>(row);
        SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void MoveDirectly(HKEY items, const std::u16string& from, const std::u16string& to, bool color)
{
    HKEY key = nullptr;
    RegOpenKeyExW(items, from.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (color)
        RegistrySetDWORD(key, nullptr, kItemColorValue, kColor);
    CopyKeyTree(key, items, to.c_str());
    RegCloseKey(key);
    DeleteKeyTree(items, from.c_str());
}

void SaveDirectly()
{
    HKEY settings = nullptr, items = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ | KEY_WRITE, &settings);
    RegOpenKeyExW(settings, kItemsKeyName, 0, KEY_READ | KEY_WRITE, &items);
    for (int i = 0; i < kItems; ++i)
        MoveDirectly(items, ItemKeyName(i), u"_" + ItemKeyName(i), true);
    for (int i = 0; i < kItems; ++i)
        MoveDirectly(items, u"_" + ItemKeyName(i), ItemKeyName(i), false);
    RegCloseKey(items);
    RegCloseKey(settings);
}

void BM_SaveItemsOnClose(benchmark::State& state)
{
    TheDevice();
    StoreItems();
    HWND listView = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_POPUP | LVS_REPORT, 0, 0, 200, 200, nullptr, nullptr,
                                    nullptr, nullptr);
    double subject = 0, baseline = 0;
    // Each save leaves the items under 0 to 99 again, so saves repeat. The
    // two take turns at going first, so that neither always finds the hive
    // in the state the other leaves (its log about to be checkpointed).
    bool baselineFirst = false;
    for (auto _ : state) {
        if (baselineFirst)
            baseline += Nanoseconds(SaveDirectly);
        FillRows(listView);
        subject += Nanoseconds([&] { SaveItemsOnClose(listView); });
        SendMessageW(listView, LVM_DELETEALLITEMS, 0, 0);
        if (!baselineFirst)
            baseline += Nanoseconds(SaveDirectly);
        baselineFirst = !baselineFirst;
    }
    DestroyWindow(listView);
    Report(state, subject, baseline);
}

BENCHMARK(BM_SaveItemsOnClose)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
