// The content panel: its page state, what it needs of the host object, and
// its steps on the page: drawing the page, the scroll animation, the opening
// and closing wipes and the pen gestures. Each runs on the user-interface
// thread inside the window's message handling.
#pragma once

#include "ContentPage.h"
#include "HostSettings.h"
#include "LayoutMetrics.h"
#include "PanelRenderer.h"

#include <ce/types.h>

namespace vantoro {

// The host object as the content panel sees it.
class ContentPanelHost {
public:
    virtual HWND ContentWindow() const = 0;
    virtual HWND TabsWindow() const = 0;
    // Set while the panel is idle, so that the tab strip can switch pages.
    virtual HANDLE PanelIdleEvent() const = 0;
    // The program's module, which holds the soft-key bar.
    virtual HINSTANCE Instance() const = 0;
    virtual void HidePanel() = 0;
    virtual void RequestBuild() = 0;
    virtual void CancelBuild() = 0;
    // Whether a list delivered now belongs to a request already cancelled.
    virtual bool BuildCancelled() const = 0;

protected:
    ~ContentPanelHost() = default;
};

// The content window's state, kept with its window (the window's user data
// points to it once the owner has stored it there), and the parts of the
// host object it draws with.
class ContentPanel {
public:
    ContentPanel(ContentPanelHost& host, LayoutMetrics& metrics, const HostSettings& settings,
                 PanelRenderer& renderer)
        : metrics(metrics), settings(settings), renderer(renderer), host_(host)
    {
    }
    ContentPanel(const ContentPanel&) = delete;
    ContentPanel& operator=(const ContentPanel&) = delete;

    ContentPanelHost& Host() const { return host_; }
    HWND Window() const { return host_.ContentWindow(); }

    // The host's layout: the panel fits the cell size a plugin's build left.
    LayoutMetrics& metrics;
    const HostSettings& settings;
    PanelRenderer& renderer;
    // Cleared with each new host object.
    ContentPage page;

private:
    ContentPanelHost& host_;
};

// The content window's second timer: nothing starts it, but when it fires
// it acts as the Enter key.
inline constexpr UINT_PTR kContentEnterTimer = 2;
// The device's action key, which chooses the selected item like Enter.
inline constexpr UINT kContentActionKey = 0x86;

// Timer 1 of the content window drives every animation: the wipes and the
// scrolling of the row.
inline constexpr UINT_PTR kAnimationTimerId = 1;

// Which of the drawing's outputs a page drawing keeps.
enum class PageOutputs {
    All,            // nearestNode, hitNode, tapAction and anchorOffset
    NoNearest,      // all but nearestNode
    ScratchOffset,  // all, but the anchor offset goes to a scratch value
};

// Draws the page at a horizontal offset with a pen point into the back
// buffer; the caller presents it.
void DrawPageAt(ContentPanel& panel, INT offset, INT penX, INT penY, PageOutputs outputs = PageOutputs::All);
// Presents the frame composed into the content window. After a loss of the
// drawing surfaces the frame is not shown; the page's strip and the panel
// background are drawn again for the next one.
void PresentPanel(ContentPanel& panel);
// Draws the page's first count nodes from first into a new item strip,
// which replaces the page's.
void BuildPageStrip(ContentPanel& panel, CVantoroNode* first, INT count);
void ReleaseItemStrip(ContentPage& page);

// The scroll animation.
void SelectionStep(ContentPanel& panel, INT direction);
void ScrollStep(ContentPanel& panel);
INT FlingCount(ContentPanel& panel);
void SnapTo(ContentPanel& panel, INT target);

// The wipes.
void OpeningStep(ContentPanel& panel, bool lagging);
void ClosingStep(ContentPanel& panel);

// The pen, in client coordinates.
void PenDown(ContentPanel& panel, INT x, INT y);
void PenMove(ContentPanel& panel, INT x, INT y);
void PenUp(ContentPanel& panel, INT x, INT y);

}  // namespace vantoro
