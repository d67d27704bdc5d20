// What other areas of libce need to know about loaded modules.
#pragma once

#include <ce/types.h>

#include <memory>
#include <string>

namespace ce {

class ResourceImage;

// The dlopen handle behind a module handle, for looking up a module's own
// symbols (its resources); null with ERROR_INVALID_HANDLE for a bad handle.
void* ModuleNativeHandle(HMODULE module);

// The module's compiled resources, read from the array it exports on first
// use and kept while it stays loaded; null when it has none, or none that
// reads whole. A null module is the running program.
std::shared_ptr<const ResourceImage> ModuleResources(HMODULE module);

// The running program's device path from CEDEV_PROGRAM; empty when unset.
std::u16string ProgramDevicePath();

}  // namespace ce
