// The host program's entry point and what it answers.
#pragma once

#include <ce/types.h>

// The process exit codes of the host program.
inline constexpr int kExitLoopEnded = 0;           // WM_QUIT ended the message loop
inline constexpr int kExitNoInstanceEvent = -1;    // the single-instance event could not be created
inline constexpr int kExitAlreadyRunning = -2;     // another copy runs; it was asked to toggle its panel
inline constexpr int kExitNoHostObject = -3;       // no memory for the host object, at start or at a reload
inline constexpr int kExitHostNotBuilt = -4;       // the host object could not make its windows, events or worker

// The single-instance event: it exists while a copy runs.
inline constexpr const WCHAR* kInstanceEventName = u"Kelvastra_Vantoro";
// Exists while the host runs; nothing signals it or waits on it.
inline constexpr const WCHAR* kExitEventName = u"VantoroExit";

// Ensures a single running copy, builds and starts the host object and runs
// the thread's message loop until WM_QUIT. The arguments are not used.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
