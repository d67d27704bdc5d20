// Control-panel applets: a module that exports CPlApplet is listed by the
// device's Settings program, which talks to it through the messages below.
#pragma once

#include <ce/types.h>

// The messages a control panel sends, in the order of an applet's life:
// CPL_INIT once, CPL_GETCOUNT, CPL_NEWINQUIRE (or the older CPL_INQUIRE)
// for each applet, CPL_SELECT and CPL_DBLCLK as the user picks one, then
// CPL_STOP for each applet and CPL_EXIT before the module is freed.
#define CPL_INIT 1
#define CPL_GETCOUNT 2
#define CPL_INQUIRE 3
#define CPL_SELECT 4
#define CPL_DBLCLK 5
#define CPL_STOP 6
#define CPL_EXIT 7
#define CPL_NEWINQUIRE 8

// CPLINFO's ids: the applet's strings and icon are asked for again on each
// CPL_NEWINQUIRE rather than taken from resources.
#define CPL_DYNAMIC_RES 0

#ifndef RC_INVOKED
// lParam1 and lParam2 depend on the message: for CPL_DBLCLK lParam1 is the
// applet's index and lParam2 its lData, or the start page that the control
// panel was given on its command line; for CPL_NEWINQUIRE lParam1 is the
// index and lParam2 the record to fill.
typedef LONG(APIENTRY* APPLET_PROC)(HWND controlPanel, UINT message, LPARAM lParam1, LPARAM lParam2);

typedef struct tagCPLINFO {
    int idIcon;
    int idName;
    int idInfo;
    LONG_PTR lData;
} CPLINFO, *LPCPLINFO;

// 468 bytes on the 32-bit platform (offsets: dwFlags 4, dwHelpContext 8,
// lData 12, hIcon 16, szName 20, szInfo 84, szHelpFile 212); this 64-bit
// build keeps the same fields with natural alignment, and the control panel
// accepts either size in dwSize.
typedef struct tagNEWCPLINFOW {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG_PTR lData;
    HICON hIcon;
    WCHAR szName[32];
    WCHAR szInfo[64];
    WCHAR szHelpFile[128];
} NEWCPLINFOW, *LPNEWCPLINFOW;
typedef NEWCPLINFOW NEWCPLINFO;
typedef LPNEWCPLINFOW LPNEWCPLINFO;

#define NEWCPLINFO_32BIT_SIZE 468

#ifdef __cplusplus
static_assert(sizeof(void*) != 4 || sizeof(NEWCPLINFOW) == NEWCPLINFO_32BIT_SIZE,
              "the control panel's record on the 32-bit platform");
static_assert(sizeof(void*) != 4 || offsetof(NEWCPLINFOW, szName) == 20);
static_assert(sizeof(void*) != 4 || offsetof(NEWCPLINFOW, szHelpFile) == 212);
#endif
#endif  // RC_INVOKED
