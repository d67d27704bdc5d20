// The content panel's drawing speed on a device of RENDER_BENCH_WIDTH x
// RENDER_BENCH_HEIGHT (the program is built once per screen size), each
// against a baseline measured in the same run and reported as the counter
// "ratio" (subject time / baseline time):
// - one scroll frame of a 100-node page (DrawPage with the selected node and
//   both captions over the item strip, then PresentFrame), against a memcpy
//   of the bytes the frame moves: the two panel copies of ComposeFrame, the
//   strip blit and the present, a panel's pixels each (targets: ratio <= 10,
//   at most 0.5 ms at 480 x 640);
// - BuildItemStrip of 100 nodes with the default drawing (target: at most
//   10 ms), against a memcpy of the strip's bytes.
#include "Surfaces.h"
#include "Vantoro.h"

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "scroll_frame.h"

#include <cstring>
#include <vector>

namespace {

using bench::kScrollNodes;
using bench::Nanoseconds;
using bench::OpenPage;
using bench::Report;
using vantoro::CVantoro;

void TheDevice()
{
    static bench::Device device("vantoro-render-bench", RENDER_BENCH_WIDTH, RENDER_BENCH_HEIGHT);
}

double MemcpyNanos(size_t bytes, int64_t times)
{
    std::vector<char> from(bytes, 1), to(bytes);
    double total = 0;
    for (int64_t i = 0; i < times; ++i)
        total += Nanoseconds([&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        });
    return total;
}

void BM_ScrollFrame(benchmark::State& state)
{
    TheDevice();
    OpenPage open;
    if (!open.BuildStrip())
        state.SkipWithError("no item strip");
    double subject = 0;
    int step = 0;
    for (auto _ : state) {
        subject += Nanoseconds([&] { open.DrawFrame(step); });
        if (++step % bench::kFramesPerRun == 0)
            CeWaitIdle();
    }
    CeWaitIdle();
    state.counters["subject_us"] = subject / static_cast<double>(state.iterations()) / 1000.0;
    Report(state, subject, MemcpyNanos(3 * open.PanelBytes(), state.iterations()));
}
BENCHMARK(BM_ScrollFrame)->UseRealTime();

void BM_BuildItemStrip(benchmark::State& state)
{
    TheDevice();
    OpenPage open;
    CVantoro& host = *open.host;
    double subject = 0;
    for (auto _ : state)
        subject += Nanoseconds([&] { vantoro::BuildPageStrip(host.panel, &open.nodes[0], kScrollNodes); });
    if (!host.panel.page.itemStrip)
        state.SkipWithError("no item strip");
    const size_t stripBytes =
        static_cast<size_t>(vantoro::ItemStripWidth(host.metrics, kScrollNodes)) * host.metrics.panelHeight * 2;
    state.counters["subject_ms"] = subject / static_cast<double>(state.iterations()) / 1e6;
    Report(state, subject, MemcpyNanos(stripBytes, state.iterations()));
}
BENCHMARK(BM_BuildItemStrip)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
