// Resources of a module: dialogs, menu bars, strings and icons, found by
// module handle. A module declares them in C++ as one exported table named
// CeModuleResources (see CE_MODULE_RESOURCES below); icons are PNG files
// embedded at build time (the CMake function ce_embed_files).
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
// Soft-key menu bars, as SHCreateMenuBar reads them.
#define RT_SHMENUBAR MAKEINTRESOURCEW(102)

// One control of a dialog template; positions and sizes in dialog units.
typedef struct CeDialogItem {
    LPCWSTR className;  // "BUTTON", "STATIC", "EDIT", "SysListView32", ...
    LPCWSTR text;
    WORD id;
    DWORD style;
    DWORD exStyle;
    SHORT x, y, cx, cy;
} CeDialogItem;

// A dialog template (RT_DIALOG); positions and sizes in dialog units.
typedef struct CeDialogTemplate {
    DWORD style;
    DWORD exStyle;
    SHORT x, y, cx, cy;
    LPCWSTR title;
    LPCWSTR fontFace;  // null: the system font
    WORD fontSize;     // points
    WORD itemCount;
    const CeDialogItem* items;
} CeDialogTemplate;

// One soft key of a menu bar (RT_SHMENUBAR).
typedef struct CeMenuBarButton {
    int commandId;
    int stringId;  // a string resource of the same module
    BYTE state;    // TBSTATE_ENABLED and the like
    BYTE style;    // TBSTYLE_BUTTON and the like
    int subMenuId; // 0, or the menu shown above the key
} CeMenuBarButton;

typedef struct CeMenuBar {
    WORD buttonCount;
    const CeMenuBarButton* buttons;
} CeMenuBar;

// One resource: its type and name (integer ids through MAKEINTRESOURCEW, or
// strings) and its data: a CeDialogTemplate, a CeMenuBar, the UTF-16 text of
// a string (no terminator), or the bytes of a PNG file for an icon. Several
// RT_ICON entries may share a name: the sizes of one icon.
typedef struct CeResourceEntry {
    LPCWSTR type;
    LPCWSTR name;
    const void* data;
    DWORD size;  // bytes
} CeResourceEntry;

typedef struct CeResourceTable {
    DWORD count;
    const CeResourceEntry* entries;
} CeResourceTable;

// Declares the module's table: CE_MODULE_RESOURCES(entries) at namespace
// scope of one source file of the module, entries an array of CeResourceEntry.
#define CE_MODULE_RESOURCES_SYMBOL "CeModuleResources"
#define CE_MODULE_RESOURCES(entries)                                                                             \
    CE_EXTERN_C __attribute__((visibility("default"))) const CeResourceTable CeModuleResources = {              \
        (DWORD)(sizeof(entries) / sizeof((entries)[0])), (entries)}

CE_BEGIN_DECLS

CE_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
CE_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
CE_API LPVOID LockResource(HGLOBAL data);
CE_API DWORD SizeofResource(HMODULE module, HRSRC resource);
// With bufferMax 0, buffer receives a pointer to the read-only text (which
// has no terminator) and the answer is its length.
CE_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);

CE_END_DECLS
