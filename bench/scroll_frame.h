// The scroll frame that several benchmarks measure or compare against: a
// host object whose content
// window shows an open page of kScrollNodes nodes, and one frame of that page
// scrolling (DrawPage with the selected node and both captions over the item
// strip, then PresentFrame).
#pragma once

#include "ContentPanel.h"
#include "ItemDrawing.h"
#include "PageGeometry.h"
#include "Vantoro.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include "bench_device.h"

#include <cstring>
#include <vector>

namespace bench {

inline constexpr int kScrollNodes = 100;

// A host object whose content window shows an open page of kScrollNodes
// nodes, as the content window leaves it when the nodes have arrived; the
// device must exist. The host is not started: it has no worker and no strip.
struct OpenPage {
    OpenPage() : nodes(kScrollNodes)
    {
        host.reset(new vantoro::CVantoro);
        const LayoutMetrics& m = host->metrics;
        for (int i = 0; i < kScrollNodes; ++i) {
            CVantoroNode& node = nodes[static_cast<size_t>(i)];
            node.Index = i;
            std::memcpy(node.Title, u"A node's title", sizeof u"A node's title");
            std::memcpy(node.Subtitle, u"and its subtitle", sizeof u"and its subtitle");
            node.Prev = i > 0 ? &nodes[static_cast<size_t>(i - 1)] : nullptr;
            node.Next = i + 1 < kScrollNodes ? &nodes[static_cast<size_t>(i + 1)] : nullptr;
        }
        const int y = (m.usableHeight - m.panelHeight) / 2;
        SetWindowPos(host->contentWindow, HWND_TOP, m.tabStripWidth, y, vantoro::PanelWidth(m), m.panelHeight,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        host->renderer.BuildPanelBackground(RGB(40, 90, 200), m.tabStripWidth, y, m.screenWidth, m.panelHeight, false);
        host->panel.page.pageDC = CreateCompatibleDC(nullptr);
        host->panel.page.drawItem = vantoro::DrawNodeDefault;
        host->panel.page.firstNode = &nodes[0];
        host->panel.page.nodeCount = kScrollNodes;
        CeWaitIdle();
    }
    ~OpenPage()
    {
        DeleteDC(host->panel.page.pageDC);
        host.reset();
    }
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

    size_t PanelBytes() const
    {
        return static_cast<size_t>(vantoro::PanelWidth(host->metrics)) * host->metrics.panelHeight * 2;
    }
    // Pre-renders the nodes; false when there is no item strip to scroll.
    bool BuildStrip()
    {
        vantoro::BuildPageStrip(host->panel, &nodes[0], kScrollNodes);
        return host->panel.page.itemStrip != nullptr;
    }
    // Frame number `step` of the row moving left one pixel a frame, a cell
    // at a time, with node 40 selected.
    void DrawFrame(int step)
    {
        vantoro::CVantoro& h = *host;
        const INT scroll = -(step % h.metrics.cellWidth);
        input_.strip = h.panel.page.itemStrip;
        input_.draw = h.panel.page.drawItem;
        input_.bitmapDc = h.panel.page.pageDC;
        input_.scroll = scroll;
        input_.referenceNode = &nodes[40];
        input_.selectedIndex = 41;
        h.renderer.DrawPage(input_, output_);
        vantoro::PresentPanel(h.panel);
    }

    vantoro::HostPtr host;
    std::vector<CVantoroNode> nodes;

private:
    vantoro::PageFrameInput input_;
    vantoro::PageFrameOutput output_;
};

// Frames are drawn in runs of this many, each run ended by waiting until the
// device has composed what they presented.
inline constexpr int kFramesPerRun = 64;

}  // namespace bench
