// Window-system speed, each against a baseline measured in the same run and
// reported as the counter "ratio" (subject time / baseline time):
// - a cross-thread SendMessageW round trip, against a round trip of one byte
//   through two pipes between the same two threads (targets: ratio <= 5);
// - a full-panel present, a 448 x 270 window on a 480 x 640 screen whose
//   whole buffer is reported damaged and composed into the framebuffer,
//   against a memcpy of the same bytes (target: ratio <= 4). A program does
//   not wait for the compositor after each frame, so frames are presented in
//   runs of kFramesPerSync and the device is waited for once per run; the
//   time per frame includes that wait's share.
#include "server/device_server.h"
#include "user/window_pixels.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_device.h"
#include "bench_support.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::Nanoseconds;
using bench::Report;

bench::Device& TheDevice()
{
    static bench::Device device("ce-wm-bench", 480, 640);
    return device;
}

LRESULT CALLBACK Echo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(int x, int y, int width, int height, bool visible)
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Echo;
        wc.lpszClassName = u"benchWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, u"benchWindow", u"", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height,
                           nullptr, nullptr, nullptr, nullptr);
}

void BM_CrossThreadSendMessage(benchmark::State& state)
{
    TheDevice();
    std::atomic<HWND> window{nullptr};
    int toEcho[2], fromEcho[2];
    if (pipe(toEcho) != 0 || pipe(fromEcho) != 0)
        std::abort();
    std::thread receiver([&] {
        window = MakeWindow(0, 0, 1, 1, false);
        char byte;
        MSG msg;
        // Pipe round trips first, then the window's sends until WM_QUIT.
        while (read(toEcho[0], &byte, 1) == 1 && byte != 'q')
            benchmark::DoNotOptimize(write(fromEcho[1], &byte, 1));
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(window.load());
    });
    while (!window.load())
        std::this_thread::yield();
    double baseline = 0;
    double subject = 0;
    char byte = 'x';
    for (auto _ : state) {
        baseline += Nanoseconds([&] {
            benchmark::DoNotOptimize(write(toEcho[1], &byte, 1));
            benchmark::DoNotOptimize(read(fromEcho[0], &byte, 1));
        });
    }
    byte = 'q';
    benchmark::DoNotOptimize(write(toEcho[1], &byte, 1));
    for (int64_t i = 0; i < state.iterations(); ++i)
        subject += Nanoseconds([&] { benchmark::DoNotOptimize(SendMessageW(window.load(), WM_USER, 1, 0)); });
    PostThreadMessageW(GetWindowThreadProcessId(window.load(), nullptr), WM_QUIT, 0, 0);
    receiver.join();
    for (int fd : {toEcho[0], toEcho[1], fromEcho[0], fromEcho[1]})
        close(fd);
    Report(state, subject, baseline);
}
BENCHMARK(BM_CrossThreadSendMessage)->UseRealTime();

void BM_PresentFullPanel(benchmark::State& state)
{
    TheDevice();
    HWND panel = MakeWindow(32, 52, 448, 270, true);
    auto pixels = ce::GetWindowPixels(panel);
    if (!pixels)
        std::abort();
    const RECT all{0, 0, 448, 270};
    const size_t bytes = size_t(448) * 270 * 2;
    std::vector<char> from(bytes, 1), to(bytes, 0);
    double baseline = 0;
    double subject = 0;
    constexpr int kFramesPerSync = 16;
    for (auto _ : state) {
        subject += Nanoseconds([&] {
            for (int i = 0; i < kFramesPerSync; ++i)
                pixels->onDamage(all);
            CeWaitIdle();
        }) / kFramesPerSync;
        baseline += Nanoseconds([&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        });
    }
    DestroyWindow(panel);
    Report(state, subject, baseline);
}
BENCHMARK(BM_PresentFullPanel)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
