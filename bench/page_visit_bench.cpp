// The CPU cost of one whole page visit on a device of PAGE_VISIT_WIDTH x
// PAGE_VISIT_HEIGHT (the program is built once per screen size), on the
// manual clock: a tap on the tab strip's band, the test plugin building 100
// nodes on the worker, the item strip, the opening wipe, ten Right steps of
// one frame each, the choice of an item and its closing wipe, until the
// panel is hidden and the device has composed the screen. The baseline is
// the scroll frame of render_bench measured in the same run; the counter
// "frames_worth" is a visit's cost in frames (target: at most 100),
// "strip_frames_worth" the item strip's share of it, and the *_cpu_us
// counters split a visit into its parts.
//
// Both are measured in process CPU time: the worker builds the page, and the
// device server, whose thread composes every presented frame, runs in this
// process too. Wall time would count the clock's ticks as idle time, not
// work. The visit hands work between threads about 130 times and the scroll
// frame never does, so every thread stays on one processor, as on the
// device (see bench::StayOnOneProcessor).
#include "RegistryLayout.h"
#include "TabsWindow.h"
#include "Vantoro.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "plugin_device.h"
#include "scroll_frame.h"

#include <time.h>

namespace {

using bench::kScrollNodes;
using bench::PumpPending;
using vantoro::CVantoro;
using vantoro::HostPtr;
using vantoro::PanelState;

constexpr int kScrollFrames = 10;
// Ticks of an animated wipe: ten steps, one past the end, and the one that
// completes it.
constexpr int kWipeTicks = 12;

double ProcessCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void TheDevice()
{
    static const bool ready = [] {
        static bench::PluginDevice device("vantoro-visit-bench", PAGE_VISIT_WIDTH, PAGE_VISIT_HEIGHT);
        CeClockSetManual(TRUE);
        device.SetNodesPerList(kScrollNodes);
        bench::WriteItems(1);
        bench::WriteSetting(kEnableScrollAnimationValue, 1);
        return true;
    }();
    (void)ready;
}

// Handles messages until the worker's list has arrived, asleep between them
// so that the wait costs no processor time.
void PumpUntilLoaded(const CVantoro& host)
{
    PumpPending();
    while (host.panel.page.loading) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_SENDMESSAGE | QS_POSTMESSAGE, 0);
        PumpPending();
    }
}

// Steps the manual clock by whole animation periods, handling each tick.
// Only the host's own timer falls due, and everything the host sends on a
// tick is a note or a call already answered, so no tick waits for the
// device as CeRunUntilIdle would: a device never makes its program wait for
// it between two frames. The visit's end waits for the device once.
void Tick(const CVantoro& host, int ticks = 1)
{
    for (int i = 0; i < ticks; ++i) {
        CeClockAdvance(static_cast<DWORD>(host.metrics.tickPeriod));
        PumpPending();
    }
}

void PressKey(UINT key)
{
    CeInjectKey(key, TRUE);
    CeInjectKey(key, FALSE);
    PumpPending();
}

// The parts of a visit, for the counters that say where its time goes.
enum Phase { kTap, kLoad, kOpening, kScroll, kClosing, kPhases };
constexpr const char* kPhaseNames[kPhases] = {"tap_cpu_us", "load_cpu_us", "opening_cpu_us", "scroll_cpu_us",
                                               "closing_cpu_us"};

// Process CPU time spent in each phase of the visits.
struct PhaseClock {
    void Next(Phase phase)
    {
        const double now = ProcessCpuNanos();
        spent[phase] += now - start;
        start = now;
    }
    double start = ProcessCpuNanos();
    double spent[kPhases] = {};
};

// One visit; an empty answer when it went as planned, else what went wrong.
const char* Visit(CVantoro& host, PhaseClock& clock)
{
    RECT strip{};
    GetWindowRect(host.tabsWindow, &strip);
    const int x = strip.left + host.tabStrip.stripWidth / 2;
    const int y = strip.top + host.tabStrip.stripHeight / 2;
    CeInjectPen(x, y, TRUE);
    CeInjectPen(x, y, FALSE);
    PumpPending();
    CeRunUntilIdle(10);  // the strip's poll finds the panel idle
    if (host.panel.page.panelState != PanelState::Opening)
        return "the tap did not open the page";
    clock.Next(kTap);
    PumpUntilLoaded(host);
    clock.Next(kLoad);
    Tick(host, kWipeTicks);
    if (host.panel.page.panelState != PanelState::Open || host.panel.page.nodeCount != kScrollNodes)
        return "the page did not open with every node";
    clock.Next(kOpening);
    for (int frame = 0; frame < kScrollFrames; ++frame) {
        PressKey(VK_RIGHT);
        Tick(host);
    }
    if (host.panel.page.selectedIndex != kScrollFrames)
        return "the steps did not reach their item";
    clock.Next(kScroll);
    PressKey(VK_RETURN);
    Tick(host, kWipeTicks);
    if (IsWindowVisible(host.contentWindow) || host.currentPage != -1)
        return "the choice did not close the panel";
    CeWaitIdle();
    clock.Next(kClosing);
    return "";
}

// Process CPU time of `frames` scroll frames of a page of the same size.
double ScrollFramesCpu(int frames)
{
    bench::OpenPage open;
    if (!open.BuildStrip())
        return 0;
    const double start = ProcessCpuNanos();
    for (int step = 0; step < frames;) {
        open.DrawFrame(step);
        if (++step % bench::kFramesPerRun == 0)
            CeWaitIdle();
    }
    CeWaitIdle();
    return ProcessCpuNanos() - start;
}

// Process CPU time of one item strip of kScrollNodes cells, the part of a
// visit that no per-frame saving reaches.
double ItemStripCpu(int strips)
{
    bench::OpenPage open;
    const double start = ProcessCpuNanos();
    for (int i = 0; i < strips; ++i)
        open.BuildStrip();
    return (ProcessCpuNanos() - start) / strips;
}

void BM_PageVisit(benchmark::State& state)
{
    // Before the device server's thread and the host's threads start, so
    // that all of them share it.
    bench::StayOnOneProcessor();
    TheDevice();
    HostPtr host(new CVantoro);
    host->StartHost();
    PumpPending();
    CeWaitIdle();
    PhaseClock clock;
    double subject = 0;
    for (auto _ : state) {
        const double start = ProcessCpuNanos();
        clock.start = start;
        const char* fault = Visit(*host, clock);
        subject += ProcessCpuNanos() - start;
        if (*fault) {
            state.SkipWithError(fault);
            break;
        }
    }
    host.reset();
    PumpPending();
    constexpr int kBaselineFrames = 10 * bench::kFramesPerRun;
    const double frame = ScrollFramesCpu(kBaselineFrames) / kBaselineFrames;
    const double visit = subject / static_cast<double>(state.iterations());
    state.counters["visit_cpu_us"] = visit / 1000.0;
    state.counters["frame_cpu_us"] = frame / 1000.0;
    state.counters["frames_worth"] = frame > 0 ? visit / frame : 0;
    state.counters["strip_frames_worth"] = frame > 0 ? ItemStripCpu(10) / frame : 0;
    for (int phase = 0; phase < kPhases; ++phase)
        state.counters[kPhaseNames[phase]] = clock.spent[phase] / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_PageVisit)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
