// A page of items open on the content panel of a host on the test device,
// with the manual clock: the ticks of the animation timer are run one at a
// time, and the window's messages are watched for the offsets the row was
// drawn at and for the action key.
#pragma once

#include "ContentPanel.h"
#include "HostMessages.h"
#include "host_test_support.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <vector>

namespace vantoro::test {

class OpenPageTest : public ::testing::Test {
    // Declared before the host, which hands the list back to its plugin
    // while it closes.
    FakePlugins fakes_;
    std::vector<CVantoroNode> nodes_;

protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        ClearSettings();
    }
    void TearDown() override { CloseHost(); }

    // A new host whose panel shows count items ("No Data..." for none), the
    // opening wipe ended. Each
    // page starts from a new host object, so no gesture state carries over.
    void OpenPage(int count)
    {
        CloseHost();
        host = NewHost();
        window = host->contentWindow;
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
        Active() = this;
        CVantoroPlugin* plugin = fakes_.Add(*host, false);
        nodes_.assign(static_cast<size_t>(count), CVantoroNode{});
        for (int i = 0; i < count; ++i) {
            nodes_[i].Index = i;
            nodes_[i].Next = i + 1 < count ? &nodes_[i + 1] : nullptr;
            nodes_[i].Prev = i > 0 ? &nodes_[i - 1] : nullptr;
        }
        SendMessageW(window, UM_CONTENT_OPEN, reinterpret_cast<WPARAM>(plugin), MAKELPARAM(0, 1));
        const WPARAM first = count > 0 ? reinterpret_cast<WPARAM>(nodes_.data()) : 0;
        SendMessageW(window, UM_CONTENT_NODES, first, count);
        for (int tick = 0; tick < 40 && host->panel.page.panelState != PanelState::Open; ++tick)
            Tick();
        ASSERT_EQ(host->panel.page.panelState, PanelState::Open);
        frames.clear();
        actionKeys = 0;
    }

    CVantoroNode* Node(int index) { return &nodes_[static_cast<size_t>(index)]; }
    ContentPage& Page() { return host->panel.page; }
    // Puts node index in the first cell position, at rest.
    void ShowFrom(int index)
    {
        Page().anchorNode = Page().nearestNode = Page().targetNode = Node(index);
    }

    // One period of the clock, and everything it makes due.
    void Tick()
    {
        CeClockAdvance(static_cast<DWORD>(host->metrics.tickPeriod));
        PumpPending();
    }
    // Ticks until one passes without the animation timer, at most limit.
    bool RunToRest(int limit = 40)
    {
        for (int tick = 0; tick < limit; ++tick) {
            const size_t before = timerTicks_;
            Tick();
            if (timerTicks_ == before)
                return true;
        }
        return false;
    }

    void Key(WPARAM key) { SendMessageW(window, WM_KEYDOWN, key, 0); }
    void Down(int x, int y) { SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y) { SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    HostPtr host;
    HWND window = nullptr;
    // The offset each tick of the open panel drew the row at: every drawing
    // reports minus its offset while a cell centre lies near the left edge.
    std::vector<INT> frames;
    // Action keys the content window received.
    int actionKeys = 0;

private:
    void CloseHost()
    {
        if (!host)
            return;
        SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        Active() = nullptr;
        host.reset();
        PumpPending();
    }

    static OpenPageTest*& Active()
    {
        static OpenPageTest* test = nullptr;
        return test;
    }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        OpenPageTest& self = *Active();
        const bool open = self.host->panel.page.panelState == PanelState::Open;
        if (message == WM_KEYDOWN && wParam == kContentActionKey)
            ++self.actionKeys;
        const LRESULT result = CallWindowProcW(self.original_, hwnd, message, wParam, lParam);
        if (message == WM_TIMER && wParam == kAnimationTimerId && open) {
            ++self.timerTicks_;
            self.frames.push_back(-self.host->panel.page.anchorOffset);
        }
        return result;
    }

    WNDPROC original_ = nullptr;
    size_t timerTicks_ = 0;
};

}  // namespace vantoro::test
