#include "PluginModulePath.h"

#include <VantoroPlugin.h>

#include <ce/crt.h>
#include <ce/kernel.h>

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

bool IsInPluginsFolder(const WCHAR* modulePath)
{
    const size_t folder = wcslen(kVantoroPluginsFolder);
    return modulePath && _wcsnicmp(modulePath, kVantoroPluginsFolder, folder) == 0 &&
           IsPluginFileName(modulePath + folder);
}

HMODULE LoadPluginModule(const WCHAR* assembly)
{
    WCHAR path[MAX_PATH] = {};
    if (!FormatPluginModulePath(assembly, path, MAX_PATH))
        return nullptr;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return nullptr;
    // The loader names the file it really loaded.
    WCHAR loaded[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, loaded, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !IsInPluginsFolder(loaded)) {
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

}  // namespace vantoro
