// How the applet brings the host program in line with the settings once the
// sheet has closed, and the platform calls it does that with.
#pragma once

#include <ce/types.h>

// The host program, as the device runs and installs it.
inline constexpr const WCHAR* kHostExeName = u"vantoro.exe";
inline constexpr const WCHAR* kHostProgramPath = u"\\program files\\kelvastra\\vantoro\\vantoro.exe";

// The id of a running process whose executable file is `exeName` (letter
// case aside); 0 when none runs or the snapshot cannot be taken.
DWORD FindProcessByName(LPCWSTR exeName);
// Starts a device program; whether that worked is not reported.
void LaunchProgram(LPCWSTR path, LPCWSTR parameters);
// A value of the settings key into *value (0 first, and 0 when the key or
// the value is missing); the registry's error code.
LONG ReadSettingDword(LPCWSTR name, DWORD* value);

// What happens to the host after the sheet, which is exactly one of these.
enum class HostAction { Terminated, Reloaded, Started, None };
// Ends a running host when "Disabled" is set (None when it does not run);
// otherwise posts UM_RELOAD to its tab strip, or starts it when there is none.
HostAction BringHostInLine();
