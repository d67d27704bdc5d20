// The host's speed, each against a baseline measured in the same run and
// reported as the counter "ratio" (subject time / baseline time):
// - building and starting a host object with 20 plugin items, up to its
//   strip window shown, against loading the same modules with dlopen alone
//   and looking up their entry point (target: ratio <= 3);
// - one page-switch handshake (the previous request cancelled, the new one
//   published, a 100-node list built by the worker and delivered to the
//   content window), against one cross-thread SendMessageW (target: ratio <= 10).
#include "Vantoro.h"
#include "RegistryLayout.h"
#include "server/device_server.h"
#include "testplugin_install.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using bench::Clock;
using bench::Nanoseconds;
using bench::Report;
using vantoro::CVantoro;
using vantoro::HostPtr;

constexpr int kItems = 20;
constexpr int kNodes = 100;

struct Device {
    Device()
    {
        char pattern[] = "/tmp/vantoro-host-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
        setenv(CEDEV_DEVICE_ENV, pattern, 1);
        server = std::make_unique<cedev::DeviceServer>(cedev::ServerOptions{path, 480, 640, true});
        thread = std::thread([this] { server->Run(); });
        InstallTestPlugin(path / "fs");
        module = LoadLibraryW((std::u16string(kVantoroPluginsFolder) + kTestPluginModuleName).c_str());
        control = reinterpret_cast<PFN_TestPluginControl>(GetProcAddressW(module, kTestPluginControlExport));
        if (!control)
            std::abort();
        TestPluginCommand quiet{};
        quiet.Id = kTestPluginEnableLog;
        control(&quiet);
    }
    ~Device()
    {
        server->Stop();
        thread.join();
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
    std::unique_ptr<cedev::DeviceServer> server;
    std::thread thread;
    HMODULE module = nullptr;
    PFN_TestPluginControl control = nullptr;
};

Device& TheDevice()
{
    static Device device;
    return device;
}

void WriteItems(int count)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
    const std::u16string items = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\";
    const std::u16string assembly = kTestPluginModuleName;
    for (int i = 0; i < count; ++i) {
        // Item keys are decimal numbers without leading zeros.
        std::u16string item = items;
        if (i >= 10)
            item += static_cast<char16_t>(u'0' + i / 10);
        item += static_cast<char16_t>(u'0' + i % 10);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, (item + u"\\" + kItemDataKeyName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
        RegCloseKey(key);
        RegOpenKeyExW(HKEY_CURRENT_USER, item.c_str(), 0, KEY_ALL_ACCESS, &key);
        RegSetValueExW(key, kItemAssemblyValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(assembly.c_str()),
                       static_cast<DWORD>((assembly.size() + 1) * sizeof(char16_t)));
        const DWORD id = kTestPluginFirstId + i % kTestPluginIdCount;
        RegSetValueExW(key, kItemPluginIdValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof(id));
        RegCloseKey(key);
    }
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

void BM_HostConstructionAndStart(benchmark::State& state)
{
    TheDevice();
    WriteItems(kItems);
    const std::string modulePath = (TestPluginFolderBelow(TheDevice().path / "fs") / "testplugin.dll").string();
    double subject = 0;
    double baseline = 0;
    for (auto _ : state) {
        CVantoro* host = nullptr;
        subject += Nanoseconds([&] {
            host = new CVantoro;
            host->StartHost();
        });
        if (!IsWindowVisible(host->tabsWindow) || host->plugins.size() != kItems)
            state.SkipWithError("the host did not start with every item");
        HostPtr(host).reset();
        PumpPending();
        baseline += Nanoseconds([&] {
            for (int i = 0; i < kItems; ++i) {
                void* native = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
                benchmark::DoNotOptimize(dlsym(native, "CreatePluginInstance"));
                dlclose(native);
            }
        });
    }
    Report(state, subject, baseline);
}
BENCHMARK(BM_HostConstructionAndStart)->UseRealTime();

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

void SetNodesPerList(int nodes)
{
    for (INT id = kTestPluginFirstId; id < kTestPluginFirstId + kTestPluginIdCount; ++id) {
        TestPluginCommand command{};
        command.Id = kTestPluginGetConfig;
        command.PluginId = id;
        TheDevice().control(&command);
        command.Id = kTestPluginSetConfig;
        command.Config.Nodes = nodes;
        TheDevice().control(&command);
    }
}

void BM_PageSwitchHandshake(benchmark::State& state)
{
    TheDevice();
    WriteItems(2);
    SetNodesPerList(kNodes);
    HostPtr host(new CVantoro);
    host->StartHost();
    double subject = 0;
    int page = 0;
    for (auto _ : state) {
        subject += Nanoseconds([&] {
            host->SwitchToPage(page);
            while (host->page.loading)
                PumpPending();
        });
        if (host->page.nodeCount != kNodes)
            state.SkipWithError("the list did not arrive whole");
        page ^= 1;
    }
    host.reset();
    Report(state, subject, CrossThreadSends(state.iterations()));
}
BENCHMARK(BM_PageSwitchHandshake)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
