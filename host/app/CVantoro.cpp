#include "Vantoro.h"

#include "ContentPanel.h"
#include "ContentWindow.h"
#include "GdiplusBinding.h"
#include "HostMessages.h"
#include "ItemDrawing.h"
#include "PluginLoading.h"
#include "ProcessorHandOver.h"
#include "RegistryLayout.h"
#include "TabsWindow.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/registry.h>

#include <algorithm>

namespace vantoro {

CVantoro* g_host = nullptr;

namespace {

// The panel's coordination event.
constexpr const WCHAR* kPanelIdleEventName = u"CVantoro";

// Both windows are popups, created hidden.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CLIPSIBLINGS;
constexpr DWORD kContentExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr DWORD kTabsExStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE;
// The tab strip's place until UM_TABS_LAYOUT gives it its real one: 20 x 60
// pixels, centred 30 pixels above the middle of the taskbar's height.
constexpr int kTabsInitialWidth = 20;
constexpr int kTabsInitialHeight = 60;
constexpr int kTabsInitialRise = 30;

// Path buffers are the platform's 260 characters.
constexpr size_t kPathCapacity = MAX_PATH;

}  // namespace

const LayoutMetrics* LiveLayoutMetrics()
{
    return g_host ? &g_host->metrics : nullptr;
}

HICON LiveDefaultIcon()
{
    if (g_host && !g_host->defaultIcon)
        g_host->defaultIcon = LoadIconW(g_host->instance, MAKEINTRESOURCEW(kDefaultIconId));
    return g_host ? g_host->defaultIcon : nullptr;
}

const std::vector<CVantoroPlugin*>& HostLinks::Plugins() const { return host_.plugins; }
const LayoutMetrics& HostLinks::Layout() const { return host_.metrics; }
const HostSettings& HostLinks::Settings() const { return host_.settings; }
HWND HostLinks::ContentWindow() const { return host_.contentWindow; }
HWND HostLinks::TabsWindow() const { return host_.tabsWindow; }
HANDLE HostLinks::PanelIdleEvent() const { return host_.panelIdleEvent; }
HINSTANCE HostLinks::Instance() const { return host_.instance; }
void HostLinks::HidePanel() { host_.HidePanel(); }
void HostLinks::SwitchToPage(INT index) { host_.SwitchToPage(index); }
void HostLinks::RequestBuild() { host_.RequestBuild(); }
void HostLinks::CancelBuild() { host_.CancelBuild(); }
bool HostLinks::BuildCancelled() const { return host_.worker.IsCancelled(); }

void HostDeleter::operator()(CVantoro* host) const
{
    host->DestroyHost();
    delete host;
}

CVantoro::CVantoro()
{
    StartGdiplusSession();
    g_host = this;
    instance = GetModuleHandleW(nullptr);
    LoadPlugins();
    RegisterWindowClasses();
    CreateWindows();
    renderer.Create(contentWindow);
}

void CVantoro::LoadPlugins()
{
    LoadSettings(settings);
    ComputeLayoutMetrics(metrics, sipInfo, settings.tabSize);
    LoadPluginItems(*this, metrics, plugins, pluginItems);
}

void CVantoro::DestroyPlugins()
{
    DestroyPluginInstances(plugins, pluginItems);
}

void CVantoro::RegisterWindowClasses()
{
    contentClass.lpfnWndProc = ContentWindowProc;
    contentClass.hInstance = instance;
    contentClass.lpszClassName = kContentWindowClass;
    tabsClass.lpfnWndProc = TabsWindowProc;
    tabsClass.hInstance = instance;
    tabsClass.lpszClassName = kTabsWindowClass;
    // After a reload the classes are still registered from the first host
    // object; registering them again fails and changes nothing.
    RegisterClassW(&contentClass);
    RegisterClassW(&tabsClass);
}

void CVantoro::CreateWindows()
{
    const INT desktopTop = sipInfo.rcVisibleDesktop.top;
    contentWindow = CreateWindowExW(kContentExStyle, kContentWindowClass, u"", kWindowStyle, 0, desktopTop,
                                    metrics.screenWidth, metrics.usableHeight, nullptr, nullptr, instance, this);
    tabsWindow = CreateWindowExW(kTabsExStyle, kTabsWindowClass, u"", kWindowStyle, 0,
                                 desktopTop / 2 - kTabsInitialRise, kTabsInitialWidth, kTabsInitialHeight, nullptr,
                                 nullptr, instance, nullptr);
    // Each procedure finds its part here; during the creation messages the
    // user data is still 0.
    SetWindowLongPtrW(contentWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&panel));
    SetWindowLongPtrW(tabsWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&tabStrip));
}

bool CVantoro::StartHost()
{
    panelIdleEvent = CreateEventW(nullptr, FALSE, TRUE, kPanelIdleEventName);
    if (!panelIdleEvent || !worker.CreateEvents())
        return false;
    SendMessageW(tabsWindow, UM_TABS_LAYOUT, 0, 0);
    if (!settings.autoClose)
        ShowWindow(tabsWindow, SW_SHOW);
    return worker.Start();
}

void CVantoro::DestroyHost()
{
    worker.Stop();
    // The page's strip is released with the drawing objects: the host object
    // that holds the page ends with them.
    ReleaseItemStrip(panel.page);
    renderer.Release();
    DestroyPlugins();
    if (defaultIcon)
        DestroyIcon(defaultIcon);
    defaultIcon = nullptr;
    if (panelIdleEvent)
        CloseHandle(panelIdleEvent);
    panelIdleEvent = nullptr;
    worker.CloseEvents();
    DestroyWindow(contentWindow);
    DestroyWindow(tabsWindow);
    contentWindow = tabsWindow = nullptr;
    EndGdiplusSession();
    plugins.clear();
    plugins.shrink_to_fit();
    pluginItems.clear();
    pluginItems.shrink_to_fit();
}

void CVantoro::HidePanel()
{
    if (IsWindowVisible(contentWindow)) {
        SendMessageW(contentWindow, UM_CONTENT_RESET, 0, 0);
        ShowWindow(contentWindow, SW_HIDE);
        SendMessageW(tabsWindow, UM_TABS_CLEAR, 0, 0);
    }
    if (settings.autoClose)
        ShowWindow(tabsWindow, SW_HIDE);
    currentPage = -1;
}

void CVantoro::RequestBuild()
{
    worker.Release();
    worker.Publish();
    // The cell size a plugin may have changed in the previous build is
    // derived afresh, now that no build can write it.
    ComputeLayoutMetrics(metrics, sipInfo, settings.tabSize);
    worker.Go();
}

void CVantoro::CancelBuild()
{
    worker.Release();
}

// The metrics are recomputed once the previous request is finished: its
// plugin may still write the cell size through the pointers it was given,
// and the worker reads the panel size while it takes a request.
void CVantoro::SwitchToPage(INT index)
{
    const bool wasHidden = !IsWindowVisible(contentWindow);
    ResetEvent(panelIdleEvent);
    if (index < 0 || static_cast<size_t>(index) >= plugins.size() || !plugins[static_cast<size_t>(index)])
        return;
    currentPage = index;
    worker.Release();
    ComputeLayoutMetrics(metrics, sipInfo, settings.tabSize);
    worker.Publish();
    worker.SetCurrentPlugin(plugins[static_cast<size_t>(index)]);
    SendMessageW(contentWindow, UM_CONTENT_OPEN, reinterpret_cast<WPARAM>(worker.CurrentPlugin()),
                 MAKELPARAM(0, wasHidden ? 1 : 0));
    worker.Go();
}

void CVantoro::OpenPluginDataKey(CVantoroPlugin* plugin, HKEY* key)
{
    *key = nullptr;
    auto found = std::find(plugins.begin(), plugins.end(), plugin);
    if (found == plugins.end())
        return;
    // The item number kept from loading, not the position: when an earlier
    // item failed to load, the position names another item's key.
    const INT itemNumber = pluginItems[static_cast<size_t>(found - plugins.begin())];
    WCHAR path[kPathCapacity] = {};
    if (!FormatItemDataKeyPath(itemNumber, path, kPathCapacity))
        return;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key) != ERROR_SUCCESS)
        *key = nullptr;
    HandOverProcessor();
}

void CVantoro::BuildNodesDone(CVantoroPlugin* plugin, CVantoroNode* first, INT count)
{
    if (worker.IsCurrent(plugin))
        SendMessageW(contentWindow, UM_CONTENT_NODES, reinterpret_cast<WPARAM>(first), count);
}

void CVantoro::RequestBuildNodes(CVantoroPlugin* plugin)
{
    if (worker.IsCurrent(plugin))
        RequestBuild();
}

void CVantoro::ClosePanel(CVantoroPlugin* plugin)
{
    if (worker.IsCurrent(plugin))
        HidePanel();
}

void CVantoro::CopyBackground(CVantoroPlugin* plugin, HDC dc, const INT area[4])
{
    if (worker.IsCurrent(plugin))
        renderer.CopyBackground(dc, area);
}

void CVantoro::Activate(LPARAM)
{
    if (IsWindowVisible(contentWindow))
        HidePanel();
    else
        SendMessageW(tabsWindow, UM_TABS_OPEN, 0, 0);
}

}  // namespace vantoro
