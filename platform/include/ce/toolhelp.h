// Tool help: snapshots of the device's processes.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

#define TH32CS_SNAPHEAPLIST 0x00000001u
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPTHREAD 0x00000004u
#define TH32CS_SNAPMODULE 0x00000008u
#define TH32CS_SNAPNOHEAPS 0x40000000u

// 564 bytes: every field is 32-bit on the platform, in this build as well.
typedef struct tagPROCESSENTRY32W {
    DWORD dwSize;  // set by the caller to the size of the record
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[MAX_PATH];  // the executable's file name, "vantoro.exe"
    DWORD th32MemoryBase;
    DWORD th32AccessKey;
} PROCESSENTRY32W, *LPPROCESSENTRY32W;
typedef PROCESSENTRY32W PROCESSENTRY32;
typedef LPPROCESSENTRY32W LPPROCESSENTRY32;

CE_BEGIN_DECLS

// Takes a snapshot of the device's processes; INVALID_HANDLE_VALUE when it
// cannot. Heaps, threads and modules are not recorded.
CE_API HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
CE_API BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
CE_API BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
CE_API BOOL CloseToolhelp32Snapshot(HANDLE snapshot);

CE_END_DECLS

#define Process32First Process32FirstW
#define Process32Next Process32NextW

#endif  // RC_INVOKED
