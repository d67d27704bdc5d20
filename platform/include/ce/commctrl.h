// Common controls: the library's initialisation, image lists, and the
// toolbar messages and records that a soft-key bar answers (SHCreateMenuBar
// in <ce/shell.h> makes one).
#pragma once

#include <ce/gdi.h>
#include <ce/types.h>
#include <ce/user.h>

// Toolbar messages; wParam is the button's command id unless TBIF_BYINDEX
// asks for its position. TB_GETBUTTONINFO answers the button's position or
// -1, TB_SETBUTTONINFO nonzero on success.
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW

// Button states.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20

// Button styles.
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010

// A button without an image.
#define I_IMAGENONE (-2)

// Which members of TBBUTTONINFOW are given or asked for.
#define TBIF_IMAGE 0x00000001u
#define TBIF_TEXT 0x00000002u
#define TBIF_STATE 0x00000004u
#define TBIF_STYLE 0x00000008u
#define TBIF_LPARAM 0x00000010u
#define TBIF_COMMAND 0x00000020u
#define TBIF_SIZE 0x00000040u
#define TBIF_BYINDEX 0x80000000u

// 32 bytes on the 32-bit platform; this 64-bit build keeps the same fields
// with natural alignment (48 bytes), and the toolbar accepts either size.
#ifndef RC_INVOKED
typedef struct {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;         // pixels
    DWORD_PTR lParam;
    LPWSTR pszText;
    int cchText;     // characters of pszText's buffer, for TB_GETBUTTONINFO
} TBBUTTONINFOW, *LPTBBUTTONINFOW;
typedef TBBUTTONINFOW TBBUTTONINFO;
typedef LPTBBUTTONINFOW LPTBBUTTONINFO;
#endif  // RC_INVOKED

// ---------------------------------------------------------------------------
// The library itself. Classes of the groups named are registered for the
// calling process; the common controls are usable only after one of these.
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400

// Colours with a meaning of their own where a COLORREF is expected.
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u
#define CLR_HILIGHT CLR_DEFAULT

// Image lists: how images are kept (ImageList_Create) ...
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// ... and how one is drawn (ImageList_Draw, ImageList_DrawEx).
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50

#ifndef RC_INVOKED
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;   // ICC_ groups
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

CE_API void InitCommonControls(void);
CE_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

typedef struct _IMAGELIST* HIMAGELIST;

CE_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
CE_API BOOL ImageList_Destroy(HIMAGELIST list);
CE_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
CE_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
CE_API BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
CE_API int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
CE_API BOOL ImageList_Remove(HIMAGELIST list, int index);
CE_API int ImageList_GetImageCount(HIMAGELIST list);
CE_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
CE_API COLORREF ImageList_GetBkColor(HIMAGELIST list);
CE_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
CE_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
CE_API BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                             COLORREF foreground, UINT style);

#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)
#endif  // RC_INVOKED

// ---------------------------------------------------------------------------
// Notifications through WM_NOTIFY: wParam the control's id, lParam an NMHDR
// (or a larger record that begins with one).
#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1U)
#define NM_CLICK (NM_FIRST - 2U)
#define NM_DBLCLK (NM_FIRST - 3U)
#define NM_RETURN (NM_FIRST - 4U)
#define NM_RCLICK (NM_FIRST - 5U)
#define NM_RDBLCLK (NM_FIRST - 6U)
#define NM_SETFOCUS (NM_FIRST - 7U)
#define NM_KILLFOCUS (NM_FIRST - 8U)

#ifndef RC_INVOKED
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;
#endif  // RC_INVOKED

// ---------------------------------------------------------------------------
// Tab control: a row of tabs, one of them selected.
#define WC_TABCONTROLW u"SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLW

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0U)
#define TCN_SELCHANGE (TCN_FIRST - 1U)
#define TCN_SELCHANGING (TCN_FIRST - 2U)

#ifndef RC_INVOKED
typedef struct tagTCITEMW {
    UINT mask;          // TCIF_
    DWORD dwState;      // TCIS_
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;     // characters of pszText's buffer, for TCM_GETITEM
    int iImage;         // in the control's image list; -1 for none
    LPARAM lParam;
} TCITEMW, *LPTCITEMW;
typedef TCITEMW TCITEM;

typedef struct tagTCHITTESTINFO {
    POINT pt;    // client coordinates
    UINT flags;  // TCHT_, answered
} TCHITTESTINFO, *LPTCHITTESTINFO;

// TCN_KEYDOWN's record.
typedef struct tagNMTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN;
#endif  // RC_INVOKED
