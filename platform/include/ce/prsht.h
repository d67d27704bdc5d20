// Property sheets: a window of tabbed pages, each page a dialog from a
// template. The pocket platform shows a sheet full-screen with its tabs
// along the bottom.
#pragma once

#include <ce/commctrl.h>
#include <ce/dialogs.h>
#include <ce/types.h>

// PROPSHEETPAGEW.dwFlags
#define PSP_DEFAULT 0x0000
#define PSP_DLGINDIRECT 0x0001
#define PSP_USEHICON 0x0002
#define PSP_USEICONID 0x0004
#define PSP_USETITLE 0x0008
#define PSP_RTLREADING 0x0010
#define PSP_HASHELP 0x0020
#define PSP_USEREFPARENT 0x0040
#define PSP_USECALLBACK 0x0080
#define PSP_PREMATURE 0x0400

// The page callback's messages.
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// PROPSHEETHEADERW.dwFlags
#define PSH_DEFAULT 0x0000
#define PSH_PROPTITLE 0x0001
#define PSH_USEHICON 0x0002
#define PSH_USEICONID 0x0004
#define PSH_PROPSHEETPAGE 0x0008
#define PSH_WIZARD 0x0020
#define PSH_USEPSTARTPAGE 0x0040
#define PSH_NOAPPLYNOW 0x0080
#define PSH_USECALLBACK 0x0100
#define PSH_HASHELP 0x0200
#define PSH_MODELESS 0x0400
#define PSH_RTLREADING 0x0800
#define PSH_MAXIMIZE 0x2000

// The sheet callback's messages. PSCB_GETVERSION asks which version of the
// pocket sheet the program was written for; PSCB_GETTITLE lets it replace
// the title (lParam: a buffer of MAX_PATH characters).
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2
#define PSCB_GETVERSION 3
#define PSCB_GETTITLE 4
#define PSCB_GETLINKTEXT 5

// Notifications to a page through WM_NOTIFY (lParam: a PSHNOTIFY).
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0U)
#define PSN_KILLACTIVE (PSN_FIRST - 1U)
#define PSN_APPLY (PSN_FIRST - 2U)
#define PSN_RESET (PSN_FIRST - 3U)
#define PSN_HELP (PSN_FIRST - 5U)
#define PSN_QUERYCANCEL (PSN_FIRST - 9U)

// A page's answers in DWLP_MSGRESULT.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// Messages to the sheet.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

// PSM_PRESSBUTTON's buttons.
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#ifndef RC_INVOKED
struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;
struct _PROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND window, UINT message, struct _PROPSHEETPAGEW* page);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND sheet, UINT message, LPARAM lParam);

// 40 bytes on the 32-bit platform; this 64-bit build keeps the same fields
// with natural alignment. dwSize may be larger than the record when a
// program keeps data of its own after it; the sheet copies it all.
typedef struct _PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;  // PSP_
    HINSTANCE hInstance;
    union {
        LPCWSTR pszTemplate;
        LPCDLGTEMPLATE pResource;  // PSP_DLGINDIRECT
    };
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszTitle;  // PSP_USETITLE; else the template's caption
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;  // PSP_USECALLBACK
    UINT* pcRefParent;             // PSP_USEREFPARENT
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
typedef PROPSHEETPAGEW PROPSHEETPAGE;

// 40 bytes on the 32-bit platform, natural alignment here.
typedef struct _PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;  // PSH_
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCWSTR pStartPage;  // PSH_USEPSTARTPAGE: the title of the start page
    };
    union {
        LPCPROPSHEETPAGEW ppsp;   // PSH_PROPSHEETPAGE
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;  // PSH_USECALLBACK
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;
typedef PROPSHEETHEADERW PROPSHEETHEADER;

typedef struct _PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

// The smallest sizes a program may give: the 32-bit platform's records.
#define PROPSHEETPAGE_V1_SIZE 40
#define PROPSHEETHEADER_V1_SIZE 40

CE_API HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page);
CE_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
// Modal: 1 when it ended by ok, 0 by cancel, -1 when a page or the sheet
// could not be created. PSH_MODELESS: the sheet's window, or -1.
CE_API INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header);

#define CreatePropertySheetPage CreatePropertySheetPageW
#define PropertySheet PropertySheetW
#endif  // RC_INVOKED
