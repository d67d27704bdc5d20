// Resources of a module: dialogs, menu bars, strings and icons, found by
// module handle. A module writes them as a resource script (.rc), which the
// build compiles with windres into the standard compiled-resource format and
// embeds in the module (the CMake function ce_add_resources).
#pragma once

#include <ce/types.h>

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Languages: a primary language in the low 10 bits, a sublanguage above.
#define LANG_NEUTRAL 0x00
#define LANG_GERMAN 0x07
#define LANG_ENGLISH 0x09
#define LANG_FRENCH 0x0c
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))
#define PRIMARYLANGID(language) ((WORD)(language) & 0x3ff)

// The compiled resources a module carries, as one exported array that the
// build generates from the module's script; libce finds it by this name,
// in a loaded module and in a module's file alike. Every module has its own
// array of the same name, so it is exported protected: a program's array
// never stands in for the one of a module it loads.
#define CE_MODULE_RESOURCES_SYMBOL "CeModuleResources"
#define CE_MODULE_RESOURCES(size)                                                                               \
    CE_EXTERN_C __attribute__((visibility("protected"), used, aligned(4))) const unsigned char CeModuleResources[size]

#ifndef RC_INVOKED
CE_BEGIN_DECLS

// FindResourceW takes the resource in the user's language, else the
// language-neutral one, else the first in the module's order.
CE_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
CE_API HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
CE_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
CE_API LPVOID LockResource(HGLOBAL data);
CE_API DWORD SizeofResource(HMODULE module, HRSRC resource);
// With bufferMax 0, buffer receives a pointer to the read-only text (which
// has no terminator) and the answer is its length.
CE_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);

CE_END_DECLS
#endif  // RC_INVOKED

#define FindResource FindResourceW
#define LoadString LoadStringW
