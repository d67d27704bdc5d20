// The tab strip (class "vantoroTabs"): its window procedure, its state and
// what it needs of the host object that owns it.
#pragma once

#include "HostSettings.h"
#include "LayoutMetrics.h"

#include <VantoroPlugin.h>

#include <ce/types.h>

#include <vector>

namespace vantoro {

// The host object as the tab strip sees it.
class TabStripHost {
public:
    // The loaded plugins in tab order; each gives a band its colour.
    virtual const std::vector<CVantoroPlugin*>& Plugins() const = 0;
    virtual const LayoutMetrics& Layout() const = 0;
    virtual const HostSettings& Settings() const = 0;
    virtual HWND ContentWindow() const = 0;
    // Signalled while the content panel is idle, so that a page switch can
    // complete.
    virtual HANDLE PanelIdleEvent() const = 0;
    virtual void HidePanel() = 0;
    virtual void SwitchToPage(INT index) = 0;

protected:
    ~TabStripHost() = default;
};

// The strip's state, kept with its window: the window's user data points to
// it from its creation until it is destroyed.
class TabStrip {
public:
    explicit TabStrip(TabStripHost& host) : host_(host) {}
    ~TabStrip() { ReleasePaintBuffer(); }
    TabStrip(const TabStrip&) = delete;
    TabStrip& operator=(const TabStrip&) = delete;

    TabStripHost& Host() const { return host_; }
    // The off-screen copy every paint draws into: made at the first paint
    // and made again when a paint finds the strip's size changed; false
    // when it cannot be made.
    bool EnsurePaintBuffer(SIZE size);
    void ReleasePaintBuffer();

    INT selectedTab = -1;  // -1: no band selected
    INT tabCount = 0;      // bands: one per loaded plugin
    INT stripWidth = 0;    // pixels, set by UM_TABS_LAYOUT
    INT stripHeight = 0;   // pixels, set by UM_TABS_LAYOUT
    HDC paintBuffer = nullptr;
    HBITMAP paintBitmap = nullptr;
    HGDIOBJ paintBufferDefault = nullptr;  // the bitmap the context came with
    SIZE paintSize{};

private:
    TabStripHost& host_;
};

LRESULT CALLBACK TabsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vantoro
