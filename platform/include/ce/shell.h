// The pocket shell's services: the soft input panel record.
#pragma once

#include <ce/types.h>

#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225

#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u

// 48 bytes on the 32-bit platform; this 64-bit build keeps the same fields
// with natural alignment (56 bytes), and SHSipInfo accepts either size.
typedef struct tagSIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // screen pixels: the desktop below the taskbar
    RECT rcSipRect;         // screen pixels: where the input panel is
    DWORD dwImDataSize;
    void* pvImData;
} SIPINFO, *PSIPINFO;

// Program start. 60 bytes on the 32-bit platform; this build keeps the
// fields with natural alignment, and cbSize must be this build's size.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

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

CE_BEGIN_DECLS

CE_API BOOL SHSipInfo(UINT action, UINT param, PVOID info, UINT winIni);
// Starts a device program as a new process of the device.
CE_API BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);

CE_END_DECLS

#define ShellExecuteEx ShellExecuteExW
