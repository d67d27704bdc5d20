// The pocket shell's services: the soft input panel record.
#pragma once

#include <ce/types.h>
#include <ce/user.h>

#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225

#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u

// 48 bytes on the 32-bit platform; this 64-bit build keeps the same fields
// with natural alignment (56 bytes), and SHSipInfo accepts either size.
#ifndef RC_INVOKED
typedef struct tagSIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // screen pixels: the desktop below the taskbar
    RECT rcSipRect;         // screen pixels: where the input panel is
    DWORD dwImDataSize;
    void* pvImData;
} SIPINFO, *PSIPINFO;
#endif  // RC_INVOKED

// Program start. 60 bytes on the 32-bit platform; this build keeps the
// fields with natural alignment, and cbSize must be this build's size.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

#ifndef RC_INVOKED
typedef struct _SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;        // only none or "open"
    LPCWSTR lpFile;        // the program's device path
    LPCWSTR lpParameters;  // its command line, or none
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;    // above 32 on success
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;       // with SEE_MASK_NOCLOSEPROCESS: the new process
} SHELLEXECUTEINFOW, *LPSHELLEXECUTEINFOW;
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOW LPSHELLEXECUTEINFO;
#endif  // RC_INVOKED

// The device's two soft keys, left and right.
#define VK_TSOFT1 VK_F1
#define VK_TSOFT2 VK_F2

// Soft-key menu bars.
#define SHCMBF_EMPTYBAR 0x0001u
#define SHCMBF_HIDDEN 0x0002u
#define SHCMBF_HIDESIPBUTTON 0x0004u
#define SHCMBF_COLORBK 0x0008u
#define SHCMBF_HMENU 0x0010u

// Full-screen dialogs (SHInitDialog). dwMask says which members count.
#define SHIDIM_FLAGS 0x0001u
#define SHIDIF_DONEBUTTON 0x0001u           // the ok button in the taskbar
#define SHIDIF_SIZEDLG 0x0002u              // sized above the input panel (never shown here)
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004u    // below the taskbar, above the soft-key band
#define SHIDIF_SIPDOWN 0x0008u              // closes the input panel
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010u  // below the taskbar to the screen's bottom
#define SHIDIF_EMPTYMENU 0x0020u            // an empty soft-key bar
#define SHIDIF_WANTSCROLLBAR 0x0040u
#define SHIDIF_CANCELBUTTON 0x0080u

// SHDoneButton's states.
#define SHDB_SHOW 0x0001u
#define SHDB_HIDE 0x0002u
#define SHDB_SHOWCANCEL 0x0004u

// A menu-bar resource is RCDATA: the menu id, the number of buttons, then
// per button its image index (I_IMAGENONE), command id, state, style, the
// string id of its label, 0, and the index of its pop-up (NOMENU for none).
#define NOMENU 0xFFFF
#ifdef RC_INVOKED
#define SHMENUBAR RCDATA
#endif

// 36 bytes on the 32-bit platform; this 64-bit build keeps the same fields
// with natural alignment (56 bytes), and SHCreateMenuBar accepts either size.
#ifndef RC_INVOKED
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;     // the owner, which receives the buttons' WM_COMMAND
    DWORD dwFlags;       // SHCMBF_*
    UINT nToolBarId;     // the menu-bar resource of hInstRes; 0 for an empty bar
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;         // out: the bar
    COLORREF clrBk;      // with SHCMBF_COLORBK
} SHMENUBARINFO, *PSHMENUBARINFO;

typedef struct tagSHINITDIALOG {
    DWORD dwMask;   // SHIDIM_FLAGS
    HWND hDlg;
    DWORD dwFlags;  // SHIDIF_*
} SHINITDLGINFO, *PSHINITDLGINFO;

CE_BEGIN_DECLS

CE_API BOOL SHSipInfo(UINT action, UINT param, PVOID info, UINT winIni);
// Starts a device program as a new process of the device.
CE_API BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
// The target line of a shortcut file ("<length>#<target>"): the program's
// device path, quoted when it holds spaces, and its parameters, as stored.
// targetMax counts characters, the terminator included.
CE_API BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int targetMax);
// Creates the soft-key bar of a window at the bottom of the screen; its
// buttons send WM_COMMAND to the owner, as do the device's two soft keys
// while the owner is the active window.
CE_API BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// An icon of a program or module file: iconIndex 0 for its first icon, -N
// for the icon whose resource id is N; icons must be 1. Fills *large
// (SM_CXICON) and *small (SM_CXSMICON) where given and answers the large
// one when both are asked for. The icons are the caller's to destroy.
// Makes a dialog a full-screen one of the pocket shell; call it while the
// dialog handles WM_INITDIALOG. A child dialog (a page of a property sheet)
// keeps the place its parent gives it; only the ok button goes to its
// top-level window.
CE_API BOOL SHInitDialog(PSHINITDLGINFO info);
// Shows or hides a top-level window's ok button (WS_EX_CAPTIONOKBTN): the
// taskbar shows it while the window is active, and a tap on it sends the
// window WM_COMMAND IDOK.
CE_API BOOL SHDoneButton(HWND requester, DWORD state);
CE_API HICON ExtractIconExW(LPCWSTR file, int iconIndex, HICON* large, HICON* small, UINT icons);

CE_END_DECLS

#define ShellExecuteEx ShellExecuteExW
#define ExtractIconEx ExtractIconExW
#endif  // RC_INVOKED
