// Kernel services: handles, events and waits, threads, the tick count,
// processes, modules and file search.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

// The platform's 0..7 thread priority scale; 3 is normal.
#define THREAD_PRIORITY_TIME_CRITICAL 0
#define THREAD_PRIORITY_HIGHEST 1
#define THREAD_PRIORITY_ABOVE_NORMAL 2
#define THREAD_PRIORITY_NORMAL 3
#define THREAD_PRIORITY_BELOW_NORMAL 4
#define THREAD_PRIORITY_LOWEST 5
#define THREAD_PRIORITY_ABOVE_IDLE 6
#define THREAD_PRIORITY_IDLE 7
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 0x00000103u

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// A module may export an extern "C" DllMain(HINSTANCE, DWORD reason, LPVOID).
// LoadLibraryW calls it with DLL_PROCESS_ATTACH once the module is loaded (a
// FALSE answer fails the load with ERROR_DLL_INIT_FAILED), and the last
// FreeLibrary with DLL_PROCESS_DETACH before unloading it. Thread
// notifications are not sent.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);
// The platform returns INT_PTR here; void is the one function type that GCC
// lets a program cast to its real procedure type without a warning.
typedef void(WINAPI* FARPROC)(void);

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// A calendar date and time of day; wDayOfWeek counts from Sunday (0).
typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;  // 1 to 12
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

CE_BEGIN_DECLS

// Errors, per thread.
CE_API DWORD GetLastError(void);
CE_API void SetLastError(DWORD error);

// Handles and events. Named events share one namespace with the whole device.
CE_API BOOL CloseHandle(HANDLE object);
CE_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
CE_API BOOL EventModify(HANDLE event, DWORD function);
CE_API BOOL SetEvent(HANDLE event);
CE_API BOOL ResetEvent(HANDLE event);
CE_API BOOL PulseEvent(HANDLE event);
CE_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
CE_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// Threads.
CE_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId);
CE_API BOOL SetThreadPriority(HANDLE thread, int priority);
CE_API int GetThreadPriority(HANDLE thread);
CE_API BOOL TerminateThread(HANDLE thread, DWORD exitCode);
CE_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
CE_API DWORD ResumeThread(HANDLE thread);
CE_API HANDLE GetCurrentThread(void);
CE_API DWORD GetCurrentThreadId(void);
CE_API HANDLE GetCurrentProcess(void);
CE_API DWORD GetCurrentProcessId(void);
CE_API void Sleep(DWORD milliseconds);
CE_API DWORD GetTickCount(void);
// The wall clock, in universal time and in the device's time zone.
CE_API void GetSystemTime(LPSYSTEMTIME time);
CE_API void GetLocalTime(LPSYSTEMTIME time);

// Processes of the device. A process handle is signalled when the process
// ends. Access rights are accepted and not checked.
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define SYNCHRONIZE 0x00100000u
#define PROCESS_ALL_ACCESS 0x001F0FFFu
CE_API HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
CE_API BOOL TerminateProcess(HANDLE process, UINT exitCode);
CE_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
CE_API DWORD GetProcessId(HANDLE process);

// Modules.
CE_API HMODULE LoadLibraryW(LPCWSTR fileName);
CE_API BOOL FreeLibrary(HMODULE module);
CE_API FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
CE_API HMODULE GetModuleHandleW(LPCWSTR moduleName);
CE_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Files.
CE_API HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
CE_API BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData);
CE_API BOOL FindClose(HANDLE find);
CE_API DWORD GetFileAttributesW(LPCWSTR fileName);

CE_END_DECLS

#endif  // RC_INVOKED
