// The settings applet's Items page against a baseline from the same run,
// reported as the counter "ratio" (subject time / baseline time):
// - opening the page with 100 items until it has painted completely, against
//   reading the same 100 item keys' values and loading their modules alone
//   (target: ratio <= 3).
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "settings_writer.h"
#include "testplugin_install.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_device.h"
#include "bench_support.h"

namespace {

using bench::Nanoseconds;
using bench::Report;

constexpr int kItems = 100;
constexpr int kWidth = 240;
constexpr int kHeight = 320;

// 100 items that name the test plugin, the options procedure offered by
// half of them.
bool StoreItems()
{
    InitCommonControls();
    g_appletInstance = GetModuleHandleW(nullptr);
    vantoro::test::ClearSettings();
    for (int i = 0; i < kItems; ++i) {
        const auto id = static_cast<DWORD>(kTestPluginFirstId + i % kTestPluginIdCount);
        if (!vantoro::test::StoreItem({vantoro::test::ItemKeyName(i), kTestPluginModuleName, id, 0xFF0000}))
            return false;
    }
    return true;
}

// A device with the test plugin installed and the items. Made once: the
// rows keep the module loaded, and its file must not be rewritten under it.
bool PrepareDevice()
{
    static bench::Device device("ce-applet-bench", kWidth, kHeight);
    static const bool prepared = [] {
        InstallTestPlugin(device.path / "fs");
        return StoreItems();
    }();
    return prepared;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The sheet's stand-in: a full-screen window that holds the page.
HWND MakeFrame()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Plain;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"benchAppletFrame";
    RegisterClassW(&wc);
    return CreateWindowExW(0, u"benchAppletFrame", u"Vantoro Settings", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, nullptr, nullptr);
}

// The page created as the sheet creates it, then every window of it painted:
// the queue runs dry once no window is left to paint.
HWND OpenAndPaintPage(HWND frame)
{
    HWND page = CreateDialogParamW(g_appletInstance, MAKEINTRESOURCEW(IDD_ITEMS_PAGE), frame, ItemsPageProc, 0);
    ShowWindow(page, SW_SHOW);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    return page;
}

// What loading the rows reads and loads, without the page: each item key's
// four values, its module and its settings procedure.
void ReadItemsAndLoadModules()
{
    HKEY items = nullptr;
    const std::u16string path = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName;
    RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &items);
    for (int i = 0; i < kItems; ++i) {
        HKEY item = nullptr;
        if (RegOpenKeyExW(items, vantoro::test::ItemKeyName(i).c_str(), 0, KEY_READ, &item) != ERROR_SUCCESS)
            continue;
        WCHAR name[100] = {}, assembly[MAX_PATH] = {};
        DWORD pluginId = 0, color = 0, size = sizeof name;
        RegQueryValueExW(item, kItemNameValue, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
        size = sizeof assembly;
        RegQueryValueExW(item, kItemAssemblyValue, nullptr, nullptr, reinterpret_cast<BYTE*>(assembly), &size);
        size = sizeof pluginId;
        RegQueryValueExW(item, kItemPluginIdValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&pluginId), &size);
        size = sizeof color;
        RegQueryValueExW(item, kItemColorValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&color), &size);
        WCHAR module[MAX_PATH] = {};
        wcscpy_s(module, MAX_PATH, kVantoroPluginsFolder);
        wcscat_s(module, MAX_PATH, assembly);
        // Kept loaded, as the page keeps its rows' modules.
        if (HMODULE loaded = LoadLibraryW(module))
            if (auto get = reinterpret_cast<PFN_GetSettingsProc>(GetProcAddressW(loaded, kGetSettingsProcExport)))
                benchmark::DoNotOptimize(get(static_cast<INT>(pluginId)));
        RegCloseKey(item);
    }
    RegCloseKey(items);
}

void BM_OpenItemsPageWith100Items(benchmark::State& state)
{
    if (!PrepareDevice()) {
        state.SkipWithError("the items could not be stored");
        return;
    }
    HWND frame = MakeFrame();
    double subject = 0, baseline = 0;
    bool baselineFirst = false;
    for (auto _ : state) {
        // The two take turns at going first, so that neither always finds
        // the registry and the caches as the other left them.
        if (baselineFirst)
            baseline += Nanoseconds(ReadItemsAndLoadModules);
        HWND page = nullptr;
        subject += Nanoseconds([&] { page = OpenAndPaintPage(frame); });
        const auto rows = SendDlgItemMessageW(page, IDC_ITEM_LIST, LVM_GETITEMCOUNT, 0, 0);
        // Closing saves the order: the keys stay 0 to 99 for the next round.
        DestroyWindow(page);
        CeWaitIdle();
        if (rows != kItems) {
            state.SkipWithError("the page did not list every item");
            break;
        }
        if (!baselineFirst)
            baseline += Nanoseconds(ReadItemsAndLoadModules);
        baselineFirst = !baselineFirst;
    }
    DestroyWindow(frame);
    Report(state, subject, baseline);
}
// A round is long (the untimed save on close): at least a second of them,
// five times over, the median beside the mean, which a busy machine's
// stalls pull up.
BENCHMARK(BM_OpenItemsPageWith100Items)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
