#include "PluginModulePath.h"

#include <VantoroPlugin.h>

#include <ce/crt.h>

namespace vantoro {

bool IsPluginFileName(const WCHAR* assembly)
{
    if (!assembly || !assembly[0])
        return false;
    // Both separators resolve on the device's file system, and ':' would
    // name a drive or a stream.
    for (const WCHAR* c = assembly; *c; ++c) {
        if (*c == u'\\' || *c == u'/' || *c == u':')
            return false;
    }
    return !wcsstr(assembly, u"..");
}

bool FormatPluginModulePath(const WCHAR* assembly, WCHAR* path, size_t capacity)
{
    if (capacity > 0)
        path[0] = 0;
    if (!IsPluginFileName(assembly))
        return false;
    return wcscpy_s(path, capacity, kVantoroPluginsFolder) == 0 && wcscat_s(path, capacity, assembly) == 0;
}

}  // namespace vantoro
