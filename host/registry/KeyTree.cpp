#include "KeyTree.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/registry.h>

#include <memory>
#include <new>

namespace {

// Read and write: the registry records the access a key was opened with.
constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;

struct SourceInfo {
    WCHAR keyClass[MAX_PATH] = {};
    DWORD subKeys = 0;
    DWORD values = 0;
    DWORD largestValue = 0;
};

bool QuerySource(HKEY source, SourceInfo& info)
{
    DWORD classLength = MAX_PATH;
    return RegQueryInfoKeyW(source, info.keyClass, &classLength, nullptr, &info.subKeys, nullptr, nullptr,
                            &info.values, nullptr, &info.largestValue, nullptr, nullptr) == ERROR_SUCCESS;
}

// Each value keeps its name, its type and its exact length.
bool CopyValues(HKEY source, HKEY destination, DWORD largestValue)
{
    const DWORD capacity = largestValue + 1;
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[capacity]);
    if (!data)
        return false;
    for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {};
        DWORD nameLength = MAX_PATH;
        DWORD type = REG_NONE;
        DWORD size = capacity;
        if (RegEnumValueW(source, index, name, &nameLength, nullptr, &type, data.get(), &size) != ERROR_SUCCESS)
            return true;
        RegSetValueExW(destination, name, 0, type, data.get(), size);
    }
}

// From the last subkey to the first; one that cannot be read is left out.
void CopySubKeys(HKEY source, HKEY destination, DWORD subKeys)
{
    for (DWORD index = subKeys; index-- > 0;) {
        WCHAR name[MAX_PATH] = {};
        DWORD nameLength = MAX_PATH;
        if (RegEnumKeyExW(source, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        HKEY child = nullptr;
        if (RegOpenKeyExW(source, name, 0, KEY_READ, &child) != ERROR_SUCCESS)
            continue;
        CopyKeyTree(child, destination, name);
        RegCloseKey(child);
    }
}

}  // namespace

bool CopyKeyTree(HKEY source, HKEY destinationParent, const WCHAR* newName)
{
    SourceInfo info;
    if (!QuerySource(source, info))
        return false;
    HKEY destination = nullptr;
    if (RegCreateKeyExW(destinationParent, newName, 0, info.keyClass, 0, kReadWrite, nullptr, &destination,
                        nullptr) != ERROR_SUCCESS)
        return false;
    if (info.values > 0 && !CopyValues(source, destination, info.largestValue)) {
        RegCloseKey(destination);
        return false;
    }
    CopySubKeys(source, destination, info.subKeys);
    RegCloseKey(destination);
    return true;
}

bool DeleteKeyTree(HKEY parent, const WCHAR* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name, 0, kReadWrite, &key) != ERROR_SUCCESS)
        return true;
    for (DWORD index = 0;;) {
        WCHAR child[MAX_PATH] = {};
        DWORD childLength = MAX_PATH;
        if (RegEnumKeyExW(key, index, child, &childLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (RegDeleteKeyW(key, child) == ERROR_SUCCESS)
            continue;  // the later subkeys have moved down by one
        DeleteKeyTree(key, child);
        HKEY left = nullptr;
        if (RegOpenKeyExW(key, child, 0, KEY_READ, &left) == ERROR_SUCCESS) {
            RegCloseKey(left);
            ++index;  // it stays; step over it
        }
    }
    RegCloseKey(key);
    return RegDeleteKeyW(parent, name) == ERROR_SUCCESS;
}
