/*
 * Reads and writes REG_DWORD settings and treats a null key as having no store: a read answers the
 * fallback, and a write does nothing.
 */
#include "DataValues.h"

#include <ce/errors.h>

DWORD ReadDataNumber(HKEY key, const WCHAR* name, DWORD fallback)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    // A value stored with another type or another size also answers the fallback.
    if (!key || RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return fallback;
    return value;
}

void WriteDataNumber(HKEY key, const WCHAR* name, DWORD value)
{
    if (key)
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
