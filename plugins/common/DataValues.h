// A plugin's settings in its item's "Data" key: 4-byte numbers, each with
// the default it has when missing or of another size.
#pragma once

#include <ce/registry.h>

DWORD ReadDataNumber(HKEY key, const WCHAR* name, DWORD fallback);
void WriteDataNumber(HKEY key, const WCHAR* name, DWORD value);
