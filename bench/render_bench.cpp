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
#include "ItemDrawing.h"
#include "PageGeometry.h"
#include "Surfaces.h"
#include "Vantoro.h"
#include "server/device_server.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using bench::Nanoseconds;
using bench::Report;
using vantoro::CVantoro;
using vantoro::HostPtr;

constexpr int kNodes = 100;

struct Device {
    Device()
    {
        char pattern[] = "/tmp/vantoro-render-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
        setenv(CEDEV_DEVICE_ENV, pattern, 1);
        server = std::make_unique<cedev::DeviceServer>(
            cedev::ServerOptions{path, RENDER_BENCH_WIDTH, RENDER_BENCH_HEIGHT, true});
        thread = std::thread([this] { server->Run(); });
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
};

// A host object without plugin items whose content window shows an open
// page of kNodes nodes, as the content window leaves it when the nodes have
// arrived.
struct OpenPage {
    OpenPage() : nodes(kNodes)
    {
        static Device device;
        host.reset(new CVantoro);
        const LayoutMetrics& m = host->metrics;
        for (int i = 0; i < kNodes; ++i) {
            CVantoroNode& node = nodes[static_cast<size_t>(i)];
            node.Index = i;
            std::memcpy(node.Title, u"A node's title", sizeof u"A node's title");
            std::memcpy(node.Subtitle, u"and its subtitle", sizeof u"and its subtitle");
            node.Prev = i > 0 ? &nodes[static_cast<size_t>(i - 1)] : nullptr;
            node.Next = i + 1 < kNodes ? &nodes[static_cast<size_t>(i + 1)] : nullptr;
        }
        const int y = (m.usableHeight - m.panelHeight) / 2;
        SetWindowPos(host->contentWindow, HWND_TOP, m.tabStripWidth, y, vantoro::PanelWidth(m), m.panelHeight,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        host->BuildPanelBackground(RGB(40, 90, 200), m.tabStripWidth, y, m.screenWidth, m.panelHeight, false);
        host->page.pageDC = CreateCompatibleDC(nullptr);
        host->page.drawItem = vantoro::DrawNodeDefault;
        host->page.firstNode = &nodes[0];
        host->page.nodeCount = kNodes;
        CeWaitIdle();
    }
    ~OpenPage()
    {
        DeleteDC(host->page.pageDC);
        host.reset();
    }
    size_t PanelBytes() const
    {
        return static_cast<size_t>(vantoro::PanelWidth(host->metrics)) * host->metrics.panelHeight * 2;
    }
    HostPtr host;
    std::vector<CVantoroNode> nodes;
};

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
    OpenPage open;
    CVantoro& host = *open.host;
    host.BuildItemStrip(&open.nodes[0], kNodes);
    if (!host.page.itemStrip)
        state.SkipWithError("no item strip");
    CVantoroNode* reference = &open.nodes[40];
    CVantoroNode* nearest = nullptr;
    CVantoroNode* hit = nullptr;
    bool spare = false;
    INT anchorOffset = 0;
    double subject = 0;
    int step = 0;
    for (auto _ : state) {
        const INT scroll = -(step++ % host.metrics.cellWidth);
        subject += Nanoseconds([&] {
            host.DrawPage(nullptr, host.page.itemStrip, host.page.drawItem, host.page.pageDC, scroll, 0, 0, reference,
                          41, &nearest, &hit, &spare, &anchorOffset);
            host.PresentFrame(host.contentWindow);
        });
        if (step % 64 == 0)
            CeWaitIdle();
    }
    CeWaitIdle();
    state.counters["subject_us"] = subject / static_cast<double>(state.iterations()) / 1000.0;
    Report(state, subject, MemcpyNanos(3 * open.PanelBytes(), state.iterations()));
}
BENCHMARK(BM_ScrollFrame)->UseRealTime();

void BM_BuildItemStrip(benchmark::State& state)
{
    OpenPage open;
    CVantoro& host = *open.host;
    double subject = 0;
    for (auto _ : state)
        subject += Nanoseconds([&] { host.BuildItemStrip(&open.nodes[0], kNodes); });
    if (!host.page.itemStrip)
        state.SkipWithError("no item strip");
    const size_t stripBytes =
        static_cast<size_t>(vantoro::ItemStripWidth(host.metrics, kNodes)) * host.metrics.panelHeight * 2;
    state.counters["subject_ms"] = subject / static_cast<double>(state.iterations()) / 1e6;
    Report(state, subject, MemcpyNanos(stripBytes, state.iterations()));
}
BENCHMARK(BM_BuildItemStrip)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
