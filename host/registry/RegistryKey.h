// An open registry key that closes itself.
#pragma once

#include <ce/types.h>

class RegistryKey {
public:
    RegistryKey() = default;
    // Opens subKey of parent; IsOpen() tells whether that worked.
    RegistryKey(HKEY parent, LPCWSTR subKey, REGSAM access);
    // Opens subKey of parent, creating it (and the keys on its path) when
    // missing; not open when that fails.
    static RegistryKey Create(HKEY parent, LPCWSTR subKey, REGSAM access);
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool IsOpen() const { return key_ != nullptr; }
    HKEY Get() const { return key_; }
    // Hands the key over to a caller that closes it.
    HKEY Release();

    // A 4-byte value whatever its stored type; 0 when it is missing or is
    // not exactly 4 bytes.
    DWORD ReadDword(LPCWSTR name) const;
    // A REG_SZ value into buffer (capacity in characters, the NUL included).
    // A value that is missing, of another type, or longer than capacity - 1
    // characters leaves buffer empty and answers false; one stored without
    // its NUL is terminated.
    bool ReadString(LPCWSTR name, WCHAR* buffer, DWORD capacity) const;

private:
    void Close();

    HKEY key_ = nullptr;
};
