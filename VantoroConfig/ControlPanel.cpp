// The control panel's entry: the device's Settings program lists the applet
// and opens its sheet through CPlApplet.
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "HostControl.h"

namespace {

// The one applet of the module: index 0.
constexpr LONG kAppletCount = 1;

void FillNewInquire(NEWCPLINFOW& info)
{
    info.dwSize = sizeof info;
    info.dwFlags = 0;
    info.dwHelpContext = 0;
    info.lData = IDI_APPLET;
    info.hIcon = LoadIconW(g_appletInstance, MAKEINTRESOURCEW(IDI_APPLET));
    LoadStringW(g_appletInstance, IDS_APPLET_NAME, info.szName, static_cast<int>(std::size(info.szName)));
    LoadStringW(g_appletInstance, IDS_APPLET_DESCRIPTION, info.szInfo, static_cast<int>(std::size(info.szInfo)));
    info.szHelpFile[0] = 0;
}

// A person who changes the settings from the control panel expects what the
// program start gives: plugins to add, and a host that follows at once. The
// module lives on in the control panel's process, so what discovery loaded
// is released here even when a page failed; and the host is told only when
// the sheet ran, since a sheet that never showed stored nothing.
LONG OpenSettings(HWND controlPanel, int startPage)
{
    DiscoverPlugins();
    const bool ran = ShowSettingsSheet(controlPanel, startPage);
    ReleaseDiscoveredPlugins();
    if (!ran)
        return 1;
    BringHostInLine();
    return 0;
}

}  // namespace

CE_API LONG APIENTRY CPlApplet(HWND controlPanel, UINT message, LPARAM lParam1, LPARAM lParam2)
{
    switch (message) {
    case CPL_INIT: return 1;
    case CPL_GETCOUNT: return kAppletCount;
    case CPL_DBLCLK: return OpenSettings(controlPanel, static_cast<int>(lParam1));
    case CPL_NEWINQUIRE:
        if (lParam1 >= 0 && lParam1 < kAppletCount && lParam2)
            FillNewInquire(*reinterpret_cast<NEWCPLINFOW*>(lParam2));
        return 0;
    default: return 0;  // CPL_INQUIRE, CPL_SELECT, CPL_STOP, CPL_EXIT and the rest
    }
}
