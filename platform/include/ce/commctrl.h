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
