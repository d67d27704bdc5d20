// The content window's soft-key bar: made once from the host program's
// menu-bar resource and labelled by each page's plugin when its items arrive.
#include "ContentHandlers.h"

#include "ContentPanel.h"
#include "SoftKeys.h"

#include <ce/commctrl.h>
#include <ce/shell.h>
#include <ce/user.h>

namespace vantoro {

namespace {

void SetSoftKey(HWND bar, WORD command, SoftKey& key)
{
    // A plugin may fill the whole label; the last character stays the end.
    key.Label[sizeof(key.Label) / sizeof(key.Label[0]) - 1] = 0;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT | TBIF_STATE;
    info.pszText = key.Label;
    info.fsState = key.Visible ? TBSTATE_ENABLED : TBSTATE_HIDDEN;
    SendMessageW(bar, TB_SETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

HWND CreateSoftKeyBar(ContentPanel& panel, HWND owner)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.dwFlags = 0;
    info.nToolBarId = kSoftKeyBarResource;
    info.hInstRes = panel.Host().Instance();
    info.nBmpId = 0;
    info.cBmpImages = 0;
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}

void LabelSoftKeys(ContentPanel& panel)
{
    ContentPage& page = panel.page;
    if (!page.menuBar)
        return;
    ShowWindow(page.menuBar, SW_SHOW);
    SoftKey first{};
    SoftKey second{};
    CVantoroPlugin* plugin = page.pagePlugin;
    if (plugin && plugin->GetSoftKeys)
        plugin->GetSoftKeys(plugin, &first, &second);
    SetSoftKey(page.menuBar, kFirstSoftKeyCommand, first);
    SetSoftKey(page.menuBar, kSecondSoftKeyCommand, second);
}

}  // namespace vantoro
