// What other areas of libce need to know about loaded modules.
#pragma once

#include <ce/types.h>

#include <string>

namespace ce {

// The dlopen handle behind a module handle, for looking up a module's own
// symbols (its resources); null with ERROR_INVALID_HANDLE for a bad handle.
void* ModuleNativeHandle(HMODULE module);

// The running program's device path from CEDEV_PROGRAM; empty when unset.
std::u16string ProgramDevicePath();

}  // namespace ce
