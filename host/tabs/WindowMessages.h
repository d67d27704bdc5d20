// The private messages that pass between the host's two windows, the host
// object and the build worker. They live with the tab strip, the lowest part
// that sends or receives them.
#pragma once

#include <ce/user.h>

// What a private message answers where its handling is the default: the
// default processing of a message of the WM_USER range answers 0.
inline constexpr LRESULT kPrivateMessageDefault = 0;

// Received by the tab strip.
inline constexpr UINT UM_TABS_LAYOUT = WM_USER + 1;
inline constexpr UINT UM_TABS_OPEN = WM_USER + 6;
inline constexpr UINT UM_TABS_CANSTEP = WM_USER + 9;
inline constexpr UINT UM_TABS_CLEAR = WM_USER + 10;

// Received by the content window.
inline constexpr UINT UM_CONTENT_OPEN = WM_USER + 1;
inline constexpr UINT UM_CONTENT_RESET = WM_USER + 2;
inline constexpr UINT UM_CONTENT_CLOSE = WM_USER + 3;
inline constexpr UINT UM_CONTENT_ACTIVATE = WM_USER + 4;
inline constexpr UINT UM_CONTENT_NODES = WM_USER + 7;
inline constexpr UINT UM_CONTENT_QUERYCLOSE = WM_USER + 8;
