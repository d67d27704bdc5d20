// The ids of the host program's resources, for its script (Vantoro.rc) and
// its code; plain numbers, as a resource script reads them.
#pragma once

// The content window's menu bar, the menu it names, the commands of the
// left and right soft key and the string ids their buttons name.
#define IDR_SOFT_KEY_BAR 399
#define IDM_SOFT_KEY_MENU 400
#define IDM_FIRST_SOFT_KEY 401
#define IDM_SECOND_SOFT_KEY 402
#define IDS_FIRST_SOFT_KEY 500
#define IDS_SECOND_SOFT_KEY 501

// The icon of nodes without one.
#define IDI_DEFAULT_ITEM 102
