// Common controls: the toolbar messages and records that a soft-key bar
// answers (SHCreateMenuBar in <ce/shell.h> makes one).
#pragma once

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
