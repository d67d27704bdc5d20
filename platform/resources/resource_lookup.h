// Finding a module's resources in the table it exports.
#pragma once

#include <ce/resources.h>

#include <vector>

namespace ce {

// Every entry of the module's table with this type and name, in table
// order; empty when the module has no table or no such entry. A null module
// is the running program.
std::vector<const CeResourceEntry*> FindResources(HMODULE module, LPCWSTR name, LPCWSTR type);

// The same search in a table at hand (one read from a module's file).
std::vector<const CeResourceEntry*> FindResources(const CeResourceTable& table, LPCWSTR name, LPCWSTR type);

// Integer ids match by value, names case-insensitively; never one with the other.
bool SameResourceName(LPCWSTR a, LPCWSTR b);

}  // namespace ce
