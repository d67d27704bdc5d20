// The settings sheet: two pages, Appearance and Items, shown modally; each
// page stores its settings when it is destroyed.
#include "Applet.h"
#include "ConfigResourceIds.h"

#include <cstdlib>

HINSTANCE g_appletInstance = nullptr;
DiscoveredPlugins g_discovered;

namespace {

constexpr const WCHAR* kSheetTitle = u"Vantoro Settings";
// The version of the pocket sheet the pages are written for.
constexpr int kSheetVersion = 0x020E;

HPROPSHEETPAGE CreatePage(WORD templateId, LPCWSTR title, DLGPROC procedure)
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_USETITLE | PSP_USECALLBACK;
    page.hInstance = g_appletInstance;
    page.pszTemplate = MAKEINTRESOURCEW(templateId);
    page.pszTitle = title;
    page.pfnDlgProc = procedure;
    page.pfnCallback = PageCallback;
    return CreatePropertySheetPageW(&page);
}

INT_PTR RunSheet(HWND owner, int startPage, HPROPSHEETPAGE* pages, UINT count)
{
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_USECALLBACK | PSH_MAXIMIZE;
    header.hwndParent = owner;
    header.hInstance = g_appletInstance;
    header.pszCaption = kSheetTitle;
    header.nPages = count;
    // Any page past the first opens Items, the last page.
    header.nStartPage = static_cast<UINT>(startPage <= 1 ? startPage : 1);
    header.phpage = pages;
    header.pfnCallback = SheetCallback;
    return PropertySheetW(&header);
}

}  // namespace

void ReleaseDiscoveredPlugins()
{
    for (HMODULE module : g_discovered.modules)
        FreeLibrary(module);
    g_discovered.modules.clear();
    for (AvailablePlugin* plugin : g_discovered.available) {
        free(plugin->name);
        free(plugin->file);
        delete plugin;
    }
    g_discovered.available.clear();
}

bool ShowSettingsSheet(HWND owner, int startPage)
{
    InitCommonControls();
    HPROPSHEETPAGE pages[2] = {CreatePage(IDD_APPEARANCE_PAGE, u"Appearance", AppearancePageProc), nullptr};
    if (!pages[0])
        return false;
    pages[1] = CreatePage(IDD_ITEMS_PAGE, u"Items", ItemsPageProc);
    if (!pages[1]) {
        DestroyPropertySheetPage(pages[0]);
        return false;
    }
    bool ran = true;
    if (RunSheet(owner, startPage, pages, 2) == -1) {
        DestroyPropertySheetPage(pages[0]);
        DestroyPropertySheetPage(pages[1]);
        ran = false;
    }
    ReleaseDiscoveredPlugins();
    return ran;
}

UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW*)
{
    switch (message) {
    case PSPCB_CREATE: return 1;
    case PSPCB_RELEASE: return 0;
    default: return static_cast<UINT>(-1);
    }
}

int CALLBACK SheetCallback(HWND, UINT message, LPARAM lParam)
{
    if (message == PSCB_GETVERSION)
        return kSheetVersion;
    if (message == PSCB_GETTITLE) {
        wcscpy_s(reinterpret_cast<WCHAR*>(lParam), MAX_PATH, kSheetTitle);
    }
    return 0;
}
