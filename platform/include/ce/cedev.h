// Extensions of this emulated device that no platform program calls: the
// clock that tests drive by hand, and the device directory. Tools, tests and
// the device server use them; programs and plugins never do.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

// The environment variable that names the device directory.
#define CEDEV_DEVICE_ENV "CEDEV_DEVICE"
// The environment variable that gives a device program its own device path
// ("\program files\kelvastra\vantoro\vantoro.exe"). Whoever starts a device
// program sets it; GetModuleFileNameW(NULL) answers it and LoadLibraryW looks
// for bare module names in its folder before "\windows".
#define CEDEV_PROGRAM_ENV "CEDEV_PROGRAM"

CE_BEGIN_DECLS

// Switches the process's clock between real time (the default) and a manual
// clock that stands still until advanced. GetTickCount, timed waits, Sleep and
// timers all read this one clock.
CE_API void CeClockSetManual(BOOL manual);
CE_API BOOL CeClockIsManual(void);
// Moves the manual clock forward and wakes every wait whose time-out passed.
CE_API void CeClockAdvance(DWORD milliseconds);

// Input as the device's hardware gives it, routed by the device server: the
// pen at a screen point (down while touching) and hardware keys (VK_*).
// Each answers the window that received it (null for the shell) once every
// message it caused is in its queue.
CE_API HWND CeInjectPen(int x, int y, BOOL down);
CE_API HWND CeInjectKey(UINT virtualKey, BOOL down);
// The class of MessageBoxW's window, for FindWindowW: a test answers a box it
// has no handle of by tapping a button or pressing VK_RETURN or VK_ESCAPE.
// Of n buttons, button i (0 based, in the order the MB_ type names them:
// OK Cancel, Yes No Cancel, ...) is centred at x = left + (2i + 1) * width /
// (2n) of the box's window rectangle, at y = bottom - CEDEV_MESSAGEBOX_ROW
// pixels on a screen 240 pixels wide (scaled with the shorter screen side).
#define CEDEV_MESSAGEBOX_CLASS u"CeMessageBox"
#define CEDEV_MESSAGEBOX_ROW 17
// Returns once the device server has handled everything this process sent
// (drawing included: the screen shows it) and the events it caused are queued.
CE_API void CeWaitIdle(void);
// Returns TRUE once every other process of the device is idle (each thread
// that has a message queue waits with nothing pending and runs no timer
// shorter than a second, and every started program has connected) and the
// screen is composed; FALSE after `timeoutMs`.
CE_API BOOL CeWaitDeviceIdle(DWORD timeoutMs);
// The screen's orientation in degrees (0, 90, 180, 270). Setting it rotates
// the device: a quarter turn swaps the screen's width and height, every
// top-level window gets WM_SETTINGCHANGE and DirectDraw surfaces are lost.
CE_API DWORD CeGetOrientation(void);
CE_API BOOL CeSetOrientation(DWORD degrees);
// Advances the manual clock by `milliseconds`, stopping at every timer of the
// calling thread that falls due on the way, and runs the calling thread's
// queue until it is idle after each step. On the real clock it only runs the
// queue until idle.
CE_API void CeRunUntilIdle(DWORD milliseconds);
// The composed screen, read-only: RGB 565, `*width` pixels per row.
CE_API const WORD* CeScreenPixels(int* width, int* height);

// Registry files, for the device's tools. Import applies the whole file or,
// when any line is bad, nothing; error (errorSize bytes, may be null) then
// tells the line and what is wrong. Export writes key (a path that starts
// with its root, HKEY_CURRENT_USER...; null for the whole registry) and its
// subkeys in the "Windows Registry Editor Version 5.00" form (UTF-16LE), or
// in the 8-bit "REGEDIT4" form when regedit4 is TRUE, which refuses a name or
// text beyond Latin-1 and names its value. Both answer ERROR_SUCCESS or an
// error code.
CE_API LONG CeRegImportFile(const char* path, char* error, size_t errorSize);
CE_API LONG CeRegExportFile(const char* path, LPCWSTR key, BOOL regedit4, char* error, size_t errorSize);

// Every window of the device as one JSON text (UTF-8, NUL-terminated) of the
// form {"screen": [w, h], "windows": [...]}: top-level windows in z-order from
// the top, each with its children, as `cedev ui --json` prints it. Each
// process describes its windows on their owner threads, so a thread that owns
// windows and calls this sees its own listed as not responding. Answers null
// with the last error set when the device cannot give it; the caller frees
// the text with CeFreeWindowDump. `size` (may be null) receives its length.
CE_API char* CeDumpWindows(size_t* size);
CE_API void CeFreeWindowDump(char* text);

CE_END_DECLS

#endif  // RC_INVOKED
