// Finding a module's resources in the table it exports.
#pragma once

#include <ce/resources.h>

#include <vector>

namespace ce {

// Every entry of the module's table with this type and name, in table
// order; empty when the module has no table or no such entry. A null module
// is the running program.
std::vector<const CeResourceEntry*> FindResources(HMODULE module, LPCWSTR name, LPCWSTR type);

}  // namespace ce
