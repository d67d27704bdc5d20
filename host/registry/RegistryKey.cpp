#include "RegistryKey.h"

#include <ce/errors.h>
#include <ce/registry.h>

RegistryKey::RegistryKey(HKEY parent, LPCWSTR subKey, REGSAM access)
{
    if (RegOpenKeyExW(parent, subKey, 0, access, &key_) != ERROR_SUCCESS)
        key_ = nullptr;
}

RegistryKey RegistryKey::Create(HKEY parent, LPCWSTR subKey, REGSAM access)
{
    RegistryKey created;
    if (RegCreateKeyExW(parent, subKey, 0, nullptr, 0, access, nullptr, &created.key_, nullptr) != ERROR_SUCCESS)
        created.key_ = nullptr;
    return created;
}

RegistryKey::~RegistryKey()
{
    Close();
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : key_(other.Release()) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    if (this != &other) {
        Close();
        key_ = other.Release();
    }
    return *this;
}

HKEY RegistryKey::Release()
{
    HKEY key = key_;
    key_ = nullptr;
    return key;
}

void RegistryKey::Close()
{
    if (key_)
        RegCloseKey(key_);
    key_ = nullptr;
}

DWORD RegistryKey::ReadDword(LPCWSTR name) const
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        size != sizeof(value))
        return 0;
    return value;
}

bool RegistryKey::ReadString(LPCWSTR name, WCHAR* buffer, DWORD capacity) const
{
    buffer[0] = 0;
    DWORD type = REG_NONE;
    DWORD size = capacity * sizeof(WCHAR);
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        buffer[0] = 0;
        return false;
    }
    DWORD length = size / sizeof(WCHAR);
    if (length > 0 && buffer[length - 1] == 0)
        --length;
    if (length >= capacity) {
        // Every character is text and the NUL has no room: a cut name could
        // name another file, so the value counts as unreadable.
        buffer[0] = 0;
        return false;
    }
    buffer[length] = 0;
    return true;
}
