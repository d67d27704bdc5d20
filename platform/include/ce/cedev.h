// Extensions of this emulated device that no platform program calls: the
// clock that tests drive by hand, and the device directory. Tools, tests and
// the device server use them; programs and plugins never do.
#pragma once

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

CE_END_DECLS
