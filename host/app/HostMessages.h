// The host's private window messages. UM_ACTIVATE and UM_RELOAD also come from
// outside the program (a second start, the settings applet); the others pass
// between the host's own windows and are declared with the tab strip.
#pragma once

// Relative, so that programs that see only this folder (the settings applet)
// find it too.
#include "../tabs/WindowMessages.h"

#include <ce/user.h>

// Posted to the window of class "vantoroTabs"; the message loop acts on them.
inline constexpr UINT UM_ACTIVATE = WM_USER + 5;
inline constexpr UINT UM_RELOAD = WM_USER + 11;

// The two window classes; other programs find the tab strip by its class.
inline constexpr const WCHAR* kTabsWindowClass = u"vantoroTabs";
inline constexpr const WCHAR* kContentWindowClass = u"vantoroContent";
