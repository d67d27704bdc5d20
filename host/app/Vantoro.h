// The host object: the services it offers to plugins, and everything one run
// of the host holds (settings, layout, plugin instances, both windows) with
// the parts it owns: the build worker, the panel renderer, the content panel
// and the tab strip.
#pragma once

#include "BuildWorker.h"
#include "ContentPanel.h"
#include "HostSettings.h"
#include "LayoutMetrics.h"
#include "PanelRenderer.h"
#include "TabsWindow.h"

#include <VantoroPlugin.h>

#include <ce/shell.h>
#include <ce/types.h>
#include <ce/user.h>

#include <memory>
#include <vector>

namespace vantoro {

class CVantoro;

// The host object as its parts see it: the interfaces they declare,
// answered from the host object's members. The host object itself adds no
// virtual function to the services' table.
class HostLinks final : public ContentPanelHost, public TabStripHost {
public:
    explicit HostLinks(CVantoro& host) : host_(host) {}

    const std::vector<CVantoroPlugin*>& Plugins() const override;
    const LayoutMetrics& Layout() const override;
    const HostSettings& Settings() const override;
    HWND ContentWindow() const override;
    HWND TabsWindow() const override;
    HANDLE PanelIdleEvent() const override;
    HINSTANCE Instance() const override;
    void HidePanel() override;
    void SwitchToPage(INT index) override;
    void RequestBuild() override;
    void CancelBuild() override;
    bool BuildCancelled() const override;

private:
    CVantoro& host_;
};

// Plugins see only the table of the six services, which the SDK's class
// fixes; this class adds no virtual function of its own, so the table keeps
// the contract's slot order. Its parts reach it through HostLinks and the
// references they are made with; the members are made in the order below.
class CVantoro final : public ::CVantoro {
public:
    // Loads settings and plugins from the registry and creates both windows
    // hidden. No events exist and no worker runs until StartHost.
    CVantoro();
    ~CVantoro() = default;
    CVantoro(const CVantoro&) = delete;
    CVantoro& operator=(const CVantoro&) = delete;

    // Whether construction made both windows; a host without them cannot
    // be started, shown or reached.
    bool IsBuilt() const { return contentWindow && tabsWindow; }
    // Creates the events, lays out and shows the strip, and starts the
    // worker; false, at the first step that fails, when an event or the
    // worker thread cannot be made. DestroyHost undoes what was done.
    bool StartHost();
    // Undoes construction and StartHost; the caller then frees the object.
    void DestroyHost();

    // The services, in slot order.
    void OpenPluginDataKey(CVantoroPlugin* plugin, HKEY* key) override;
    void BuildNodesDone(CVantoroPlugin* plugin, CVantoroNode* first, INT count) override;
    void RequestBuildNodes(CVantoroPlugin* plugin) override;
    void ClosePanel(CVantoroPlugin* plugin) override;
    void CopyBackground(CVantoroPlugin* plugin, HDC dc, const INT area[4]) override;
    void Activate(LPARAM unused) override;

    // Closes the panel at once, without animation.
    void HidePanel();

    // The build worker's side of the user-interface thread.
    void RequestBuild();
    void CancelBuild();
    // Makes page index current and publishes its build; an index without a
    // plugin changes nothing.
    void SwitchToPage(INT index);

    // Plugin loading.
    void LoadPlugins();
    void DestroyPlugins();

    // The settings as read from the registry.
    HostSettings settings;
    // Index in plugins of the page shown; -1 while the panel is closed.
    INT currentPage = -1;
    HWND contentWindow = nullptr;
    HWND tabsWindow = nullptr;
    WNDCLASSW contentClass{};
    WNDCLASSW tabsClass{};
    HINSTANCE instance = nullptr;
    // The host's icon for nodes without one: loaded at the first node drawn
    // with it, then shared by every drawing until the host ends.
    HICON defaultIcon = nullptr;
    HANDLE panelIdleEvent = nullptr;  // "CVantoro": the panel is idle
    // The plugin instances in item order; the host owns the records.
    std::vector<CVantoroPlugin*> plugins;
    // The registry item number each instance was loaded from, by position in
    // plugins: an item that failed to load leaves no gap here, so positions
    // and item numbers can differ.
    std::vector<INT> pluginItems;
    LayoutMetrics metrics;
    // Builds the current page's nodes on a thread of its own.
    BuildWorker worker{*this, metrics};
    SIPINFO sipInfo{};
    // The content panel's drawing, composed off screen and presented into
    // the content window in one blit.
    PanelRenderer renderer{metrics, settings};
    HostLinks links{*this};
    // The content window's page and its handlers, which its window points
    // to.
    ContentPanel panel{links, metrics, settings, renderer};
    // The tab strip's state, which its window points to.
    TabStrip tabStrip{links};

private:
    void RegisterWindowClasses();
    void CreateWindows();
};

// The live host object; each construction points it at the new one.
extern CVantoro* g_host;

// Frees a host object the way the entry point does: DestroyHost, then delete.
struct HostDeleter {
    void operator()(CVantoro* host) const;
};
using HostPtr = std::unique_ptr<CVantoro, HostDeleter>;

}  // namespace vantoro
