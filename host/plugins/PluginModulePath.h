// The device path of a plugin module, formed from an item's "Assembly" text.
#pragma once

#include <ce/types.h>
#include <ce/kernel.h>

#include <stddef.h>

namespace vantoro {

// An "Assembly" names a file inside the plugins folder, nothing else: an
// empty text, a path separator, a drive, or ".." anywhere make it a module
// that cannot be loaded.
bool IsPluginFileName(const WCHAR* assembly);

// Writes the plugins folder followed by assembly into path (capacity in
// characters, the NUL included). False, with an empty path, when assembly is
// not a plain file name or the path does not fit.
bool FormatPluginModulePath(const WCHAR* assembly, WCHAR* path, size_t capacity);

// Whether a module's file, as the loader names it, is a file directly in the
// plugins folder.
bool IsInPluginsFolder(const WCHAR* modulePath);

// The module an "Assembly" names, loaded; null when the text is not a plain
// file name, the module does not load, or the loaded file turns out to live
// elsewhere (the name in the plugins folder led to another folder's file),
// in which case it is freed again.
HMODULE LoadPluginModule(const WCHAR* assembly);

}  // namespace vantoro
