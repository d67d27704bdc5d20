// The host's speed, each against a baseline measured in the same run and
// reported as the counter "ratio" (subject time / baseline time):
// - building and starting a host object with 20 plugin items, each in a
//   module of its own that nothing else holds, up to its strip window shown,
//   against 20 cold dlopen calls of the same files, each looking up the entry
//   point (target: ratio <= 3): both sides load every module from its file,
//   as a host starting on a device does;
// - one page-switch handshake (the previous request cancelled, the new one
//   published, a 100-node list built by the worker and delivered to the
//   content window), against one cross-thread SendMessageW. The content
//   window renders the list's item strip while it takes the delivery; that
//   rendering is drawing, not handshake, so it is timed on its own after
//   each switch (the same list drawn into a new strip) and reported apart:
//   "ratio" is the handshake without the strip (target: ratio <= 6),
//   "strip_ns" and "strip_ratio" the strip against the same baseline, and
//   "with_strip_ratio" the whole switch as it was measured before.
#include "ContentPanel.h"
#include "Vantoro.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "plugin_device.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::Nanoseconds;
using bench::PumpPending;
using bench::Report;
using bench::WriteItems;
using vantoro::CVantoro;
using vantoro::HostPtr;

constexpr int kItems = 20;
constexpr int kNodes = 100;

bench::PluginDevice& TheDevice()
{
    static bench::PluginDevice device("vantoro-host-bench", 480, 640);
    return device;
}

// Builds and starts a host with the items of the registry, checks that it
// shows its strip with every item, destroys it; answers the time from the
// start of construction to the strip shown.
double TimedHostStart(benchmark::State& state)
{
    CVantoro* host = nullptr;
    const double time = Nanoseconds([&] {
        host = new CVantoro;
        host->StartHost();
    });
    if (!IsWindowVisible(host->tabsWindow) || host->plugins.size() != kItems)
        state.SkipWithError("the host did not start with every item");
    HostPtr(host).reset();
    PumpPending();
    return time;
}

// Copies of the test plugin module named `prefix` and a number, `count` of
// them; answers their paths in the file system.
std::vector<std::filesystem::path> CopyModules(const std::string& prefix, int count)
{
    const std::filesystem::path folder = TestPluginFolderBelow(TheDevice().path / "fs");
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder / (prefix + std::to_string(i) + ".dll"));
        std::filesystem::copy_file(TESTPLUGIN_MODULE_PATH, paths.back(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return paths;
}

// Items naming the modules, one each.
void WriteOwnModuleItems(const std::vector<std::filesystem::path>& modules)
{
    vantoro::test::ClearSettings();
    for (size_t i = 0; i < modules.size(); ++i) {
        const std::string name = modules[i].filename().string();
        if (!vantoro::test::StoreItem(
                {vantoro::test::ItemKeyName(static_cast<int>(i)), std::u16string(name.begin(), name.end()),
                 kTestPluginFirstId}))
            std::abort();
    }
}

bool AnyLoaded(const std::vector<std::filesystem::path>& paths)
{
    for (const std::filesystem::path& path : paths) {
        if (void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            dlclose(native);
            return true;
        }
    }
    return false;
}

// A host keeps every plugin module it loaded until its process ends, so each
// round's host gets modules no host of this process has loaded yet. The
// baseline's modules are unloaded by their dlclose and serve every round.
void BM_HostStartWithOwnModules(benchmark::State& state)
{
    TheDevice();
    const std::vector<std::filesystem::path> baselineModules = CopyModules("coldbase", kItems);
    double subject = 0;
    double baseline = 0;
    // Across repetitions too: a name once loaded stays loaded.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::filesystem::path> modules = CopyModules("cold" + std::to_string(round++) + "_", kItems);
        WriteOwnModuleItems(modules);
        if (AnyLoaded(modules) || AnyLoaded(baselineModules))
            state.SkipWithError("a module was loaded before its round");
        state.ResumeTiming();
        subject += TimedHostStart(state);
        baseline += Nanoseconds([&] {
            for (const std::filesystem::path& path : baselineModules) {
                void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
                benchmark::DoNotOptimize(dlsym(native, "CreatePluginInstance"));
                dlclose(native);
            }
        });
        // Mapped for good, but gone from the folder, which a later round's
        // lookups would otherwise search through.
        state.PauseTiming();
        for (const std::filesystem::path& path : modules)
            std::filesystem::remove(path);
        state.ResumeTiming();
    }
    Report(state, subject, baseline);
    for (const std::filesystem::path& path : baselineModules)
        std::filesystem::remove(path);
}
// Each round maps 20 more modules for good: a fixed, small number of rounds.
BENCHMARK(BM_HostStartWithOwnModules)->UseRealTime()->Iterations(10);

LRESULT CALLBACK Echo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(window, message, wParam, lParam);
}

// One cross-thread SendMessageW to a window of a thread in its message loop.
double CrossThreadSends(int64_t count)
{
    std::atomic<HWND> window{nullptr};
    std::thread receiver([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Echo;
        wc.lpszClassName = u"hostBenchEcho";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, u"hostBenchEcho", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(window.load());
    });
    while (!window.load())
        std::this_thread::yield();
    double total = 0;
    for (int64_t i = 0; i < count; ++i)
        total += Nanoseconds([&] { benchmark::DoNotOptimize(SendMessageW(window.load(), WM_USER, 1, 0)); });
    PostThreadMessageW(GetWindowThreadProcessId(window.load(), nullptr), WM_QUIT, 0, 0);
    receiver.join();
    return total;
}

void BM_PageSwitchHandshake(benchmark::State& state)
{
    TheDevice();
    WriteItems(2);
    TheDevice().SetNodesPerList(kNodes);
    HostPtr host(new CVantoro);
    host->StartHost();
    double subject = 0;
    double strip = 0;
    int page = 0;
    for (auto _ : state) {
        subject += Nanoseconds([&] {
            host->SwitchToPage(page);
            while (host->panel.page.loading)
                PumpPending();
        });
        vantoro::ContentPage& shown = host->panel.page;
        if (shown.nodeCount != kNodes || !shown.itemStrip)
            state.SkipWithError("the list did not arrive whole");
        strip += Nanoseconds([&] { vantoro::BuildPageStrip(host->panel, shown.firstNode, shown.nodeCount); });
        page ^= 1;
    }
    host.reset();
    const double baseline = CrossThreadSends(state.iterations());
    Report(state, subject - strip, baseline);
    const double n = static_cast<double>(state.iterations());
    state.counters["strip_ns"] = strip / n;
    state.counters["strip_ratio"] = baseline > 0 ? strip / baseline : 0;
    state.counters["with_strip_ratio"] = baseline > 0 ? subject / baseline : 0;
}
BENCHMARK(BM_PageSwitchHandshake)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
