// FindResourceW, LoadResource, LockResource, SizeofResource and LoadStringW
// over the resource table each module exports.
#include "resources/resource_lookup.h"

#include "kernel/modules.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <dlfcn.h>

#include <algorithm>

namespace ce {

namespace {

const CeResourceTable* TableOf(HMODULE module)
{
    void* native = module ? ModuleNativeHandle(module) : dlopen(nullptr, RTLD_NOW);
    if (!native)
        return nullptr;
    return static_cast<const CeResourceTable*>(dlsym(native, CE_MODULE_RESOURCES_SYMBOL));
}

}  // namespace

bool SameResourceName(LPCWSTR a, LPCWSTR b)
{
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return a == b;
    return _wcsicmp(a, b) == 0;
}

std::vector<const CeResourceEntry*> FindResources(const CeResourceTable& table, LPCWSTR name, LPCWSTR type)
{
    std::vector<const CeResourceEntry*> found;
    if (!name || !type)
        return found;
    for (DWORD i = 0; i < table.count; ++i) {
        const CeResourceEntry& entry = table.entries[i];
        if (SameResourceName(entry.type, type) && SameResourceName(entry.name, name))
            found.push_back(&entry);
    }
    return found;
}

std::vector<const CeResourceEntry*> FindResources(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    const CeResourceTable* table = TableOf(module);
    if (!table)
        return {};
    return FindResources(*table, name, type);
}

}  // namespace ce

using namespace ce;

CE_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    auto found = FindResources(module, name, type);
    if (found.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<CeResourceEntry*>(found.front()));
}

CE_API HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return nullptr;
    return const_cast<void*>(reinterpret_cast<const CeResourceEntry*>(resource)->data);
}

// Resource data stays where the module keeps it; locking is only a lookup.
CE_API LPVOID LockResource(HGLOBAL data) { return data; }

CE_API DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? reinterpret_cast<const CeResourceEntry*>(resource)->size : 0;
}

CE_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax)
{
    auto found = FindResources(module, MAKEINTRESOURCEW(id), RT_STRING);
    if (found.empty() || !buffer) {
        if (buffer && bufferMax > 0)
            buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    auto text = static_cast<const WCHAR*>(found.front()->data);
    int length = static_cast<int>(found.front()->size / sizeof(WCHAR));
    if (bufferMax == 0) {
        *reinterpret_cast<const WCHAR**>(buffer) = text;
        return length;
    }
    int copied = std::min(length, bufferMax - 1);
    std::copy(text, text + copied, buffer);
    buffer[copied] = 0;
    return copied;
}
