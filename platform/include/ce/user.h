// The window manager: window classes and windows, messages and queues,
// timers, painting, activation and focus, input, system metrics.
#pragma once

#include <ce/types.h>
#include <ce/gdi.h>
#include <ce/resources.h>

#ifndef RC_INVOKED
typedef WORD ATOM;
typedef HICON HCURSOR;
#define MAKEINTATOM(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);
#endif  // RC_INVOKED

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
// wParam of the WM_SETTINGCHANGE that follows a change of the screen (rotation).
#define SETTINGCHANGE_RESET 0x3002
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The pen went down on a window's frame or scroll bar: wParam the hit-test
// code (HTHSCROLL, HTVSCROLL), lParam the point on the screen.
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
// A control asks its parent for the brush and colours to draw with: wParam
// the control's device context, lParam the control. Answered by a brush.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// An edit control deletes its selection, or takes back its last change.
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_USER 0x0400

// Hit-test codes of the non-client area.
#define HTCLIENT 1
#define HTHSCROLL 6
#define HTVSCROLL 7

// Scroll bars: which bar (SB_CTL is a "ScrollBar" control), the request of
// WM_HSCROLL and WM_VSCROLL (low word of wParam; the high word is the
// position for SB_THUMBTRACK and SB_THUMBPOSITION, lParam the control or
// null), what SCROLLINFO carries, and which arrows EnableScrollBar turns off.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_LEFT ESB_DISABLE_LTUP
#define ESB_DISABLE_UP ESB_DISABLE_LTUP
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_RIGHT ESB_DISABLE_RTDN
#define ESB_DISABLE_DOWN ESB_DISABLE_RTDN
#define ESB_DISABLE_BOTH 0x0003

// WM_ACTIVATE states (low word of wParam).
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define MK_LBUTTON 0x0001
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// The pen's position in a pen message's lParam, in client pixels. The words
// are signed: a window that holds the pen sees it left of or above itself as
// negative. LOWORD and HIWORD read them as unsigned and must not be used.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// WM_SIZE wParam.
#define SIZE_RESTORED 0

// Window styles. Resource scripts use these, and windres reads plain numbers
// only, so style constants carry no suffix.
#define WS_OVERLAPPED 0x00000000
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CLIPCHILDREN 0x02000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_DLGFRAME 0x00400000
#define WS_VSCROLL 0x00200000
#define WS_HSCROLL 0x00100000
#define WS_SYSMENU 0x00080000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000

#define WS_EX_DLGMODALFRAME 0x00000001
#define WS_EX_TOPMOST 0x00000008
#define WS_EX_TOOLWINDOW 0x00000080
#define WS_EX_WINDOWEDGE 0x00000100
#define WS_EX_CLIENTEDGE 0x00000200
#define WS_EX_NOACTIVATE 0x08000000
#define WS_EX_CAPTIONOKBTN 0x80000000  // the pocket shell's ok button in the taskbar

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOOWNERZORDER 0x0200u

// Window longs.
#define GWL_WNDPROC (-4)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

// A dialog's extra window bytes (cbWndExtra of a dialog class), at offsets
// that hold a pointer-sized value each on this 64-bit build.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(void*))
#define DLGWINDOWEXTRA 30

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// GetAncestor.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// PeekMessage.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

// Queue status bits for the message-aware waits.
#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE)
#define MWMO_WAITALL 0x0001u
#define MWMO_ALERTABLE 0x0002u
#define MWMO_INPUTAVAILABLE 0x0004u

// GetSystemMetrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXFOCUSBORDER 83
#define SM_CYFOCUSBORDER 84

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F4 0x73

// Class styles.
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u

// MessageBoxW: button sets, icons, default button, and its answers.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#ifndef RC_INVOKED
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, *PWNDCLASSW, *LPWNDCLASSW;

typedef struct tagCREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

// The placement that WM_WINDOWPOSCHANGING proposes (the procedure may change
// it) and WM_WINDOWPOSCHANGED reports: position and size in screen pixels for
// a top-level window, parent client pixels for a child.
typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *PWINDOWPOS, *LPWINDOWPOS;

// WM_COPYDATA: wParam is the sending window, lParam points at this record.
// The receiver gets a copy of the cbData bytes at lpData, valid while it
// handles the message, and treats them as read-only.
typedef struct tagCOPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;

// WM_STYLECHANGING proposes styleNew (the procedure may change it);
// WM_STYLECHANGED reports both. wParam says which: GWL_STYLE or GWL_EXSTYLE.
typedef struct tagSTYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

// A scroll bar's range (nMin to nMax), the page it shows (0 to the range's
// size, in the program's units) and the position of its thumb (nMin to
// nMax - max(nPage - 1, 0)); nTrackPos is where a dragged thumb stands.
typedef struct tagSCROLLINFO {
    UINT cbSize;  // sizeof(SCROLLINFO)
    UINT fMask;   // SIF_ flags: what is set or asked for
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

CE_BEGIN_DECLS

// Classes and windows.
CE_API ATOM RegisterClassW(const WNDCLASSW* windowClass);
CE_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
CE_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
CE_API BOOL DestroyWindow(HWND window);
CE_API BOOL IsWindow(HWND window);
CE_API BOOL ShowWindow(HWND window, int command);
CE_API BOOL IsWindowVisible(HWND window);
CE_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
CE_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
CE_API BOOL GetWindowRect(HWND window, LPRECT rect);
CE_API BOOL GetClientRect(HWND window, LPRECT rect);
CE_API BOOL ClientToScreen(HWND window, LPPOINT point);
CE_API BOOL ScreenToClient(HWND window, LPPOINT point);
CE_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
CE_API HWND GetParent(HWND window);
CE_API HWND GetWindow(HWND window, UINT relation);
CE_API HWND GetAncestor(HWND window, UINT flags);
CE_API BOOL IsChild(HWND parent, HWND window);
CE_API BOOL EnableWindow(HWND window, BOOL enable);
CE_API BOOL IsWindowEnabled(HWND window);
CE_API int GetClassNameW(HWND window, LPWSTR className, int maxCount);
CE_API ULONG_PTR GetClassLongPtrW(HWND window, int index);
CE_API ULONG_PTR SetClassLongPtrW(HWND window, int index, LONG_PTR value);
CE_API DWORD GetClassLongW(HWND window, int index);
CE_API DWORD SetClassLongW(HWND window, int index, LONG value);
CE_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
CE_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
CE_API LONG SetWindowLongW(HWND window, int index, LONG value);
CE_API LONG GetWindowLongW(HWND window, int index);
CE_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
CE_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
CE_API HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
CE_API DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
CE_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
CE_API int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
CE_API int GetWindowTextLengthW(HWND window);

// Messages.
CE_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
CE_API BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
CE_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
CE_API BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
CE_API BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
CE_API BOOL TranslateMessage(const MSG* msg);
CE_API LRESULT DispatchMessageW(const MSG* msg);
CE_API void PostQuitMessage(int exitCode);
CE_API BOOL WaitMessage(void);
CE_API DWORD GetQueueStatus(UINT flags);
CE_API DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                         DWORD flags);
CE_API DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD wakeMask);

// Timers.
CE_API UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
CE_API BOOL KillTimer(HWND window, UINT_PTR id);

// Painting.
CE_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
CE_API BOOL ValidateRect(HWND window, const RECT* rect);
CE_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
CE_API BOOL UpdateWindow(HWND window);
CE_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
CE_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
CE_API HDC GetDC(HWND window);
// A device context on the whole window, its frame and scroll bars included.
CE_API HDC GetWindowDC(HWND window);
CE_API int ReleaseDC(HWND window, HDC dc);

// Activation, focus, input.
CE_API BOOL SetForegroundWindow(HWND window);
CE_API HWND GetForegroundWindow(void);
CE_API HWND SetActiveWindow(HWND window);
CE_API HWND GetActiveWindow(void);
CE_API HWND SetFocus(HWND window);
CE_API HWND GetFocus(void);
CE_API HWND SetCapture(HWND window);
CE_API BOOL ReleaseCapture(void);
CE_API HWND GetCapture(void);
// Negative while the key is down, as the calling thread's retrieved key messages tell.
CE_API SHORT GetKeyState(int virtualKey);

// System metrics.
CE_API int GetSystemMetrics(int index);

// Scroll bars of windows (SB_HORZ, SB_VERT) and scroll bar controls (SB_CTL).
CE_API int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
CE_API BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
CE_API int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
CE_API int GetScrollPos(HWND window, int bar);
CE_API BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw);
CE_API BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos);
CE_API BOOL ShowScrollBar(HWND window, int bar, BOOL show);
CE_API BOOL EnableScrollBar(HWND window, UINT bars, UINT arrows);

// Cursors. A pen device shows no pointer: IDC_ARROW shows nothing, and
// IDC_WAIT is the busy indicator, drawn at once in the middle of the screen
// over everything until another cursor (or NULL) is set. Only the system's
// own cursors load (module null); SetCursor answers the previous cursor.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
CE_API HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
CE_API HCURSOR SetCursor(HCURSOR cursor);
CE_API HCURSOR GetCursor(void);

// Drawing in the system's look.
// Inverts a dotted frame: drawn twice, it is gone.
CE_API BOOL DrawFocusRect(HDC dc, const RECT* rect);

// A modal box of text and buttons; the calling thread's messages are
// dispatched until it is answered. Answers IDOK and the like, 0 on failure.
CE_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

CE_END_DECLS
#endif  // RC_INVOKED
