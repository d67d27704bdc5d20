// The registry side of the Items page: the rows behind its list, the item
// keys they come from, and what the page changes in them. Adding and
// removing reach the registry at once; order and colours only when the page
// closes.
#pragma once

#include "Applet.h"
#include "KeyTree.h"  // CopyKeyTree and DeleteKeyTree, shared with the host

#include <VantoroPlugin.h>

#include <ce/commctrl.h>

#include <stddef.h>

// The record behind one list row, kept as the row's item data from its load
// until the page saves on close.
struct ItemRow {
    INT pluginId;
    INT itemNumber;
    WCHAR name[100];
    COLORREF color;           // changed in memory by the colour list
    HMODULE module;           // stays loaded until the program ends
    SettingsProc settingsProc;  // none when the plugin offers no options
};

inline constexpr size_t kItemColorCount = 48;
// The colours a person picks from, in the colour list's order. Entries 36
// and 37 hold the same colour.
extern const COLORREF ItemColorTable[kItemColorCount];

// A table colour drawn from the runtime's generator, seeded with the tick
// count just before the one draw.
COLORREF RandomItemColor();

// A row's swatch: a 16-bit bitmap of SM_CXSMICON pixels square filled with
// `color`, drawn in `memoryDc`. The caller deletes it.
HBITMAP CreateSwatchBitmap(HDC memoryDc, COLORREF color);

// The highest item number in use: starts at 0 when the program starts, is
// raised by loading and by every add, and never lowered.
struct ItemNumbers {
    INT highest = 0;
};

// Fills the list view (and its small image list) with the stored items in
// ascending item number.
void LoadItemList(HWND listView, HIMAGELIST images, ItemNumbers& numbers);
// Reads item n of the open Items key and appends its row; null (and no row)
// when its key cannot be opened or the list view takes no row.
ItemRow* LoadItemRow(HKEY items, HIMAGELIST images, HWND listView, HDC memoryDc, INT n);
// Stores the chosen plugin as a new item numbered one above the highest and
// appends its row; null when nothing was added.
ItemRow* AddItem(const AvailablePlugin& plugin, HWND listView, HIMAGELIST images, ItemNumbers& numbers);
// Deletes the row's item key tree; true when it is gone (also when it was
// already missing). The caller then deletes the row.
bool RemoveItem(const ItemRow& row);
// Renumbers the item keys 0 to count - 1 in the list's order, stores each
// row's colour and deletes every row's ItemRow (the rows' item data is left
// as it is: the page is going away). Safe against the process ending
// half-way (ItemRenumbering.h).
void SaveItemsOnClose(HWND listView);

// "ControlPanel\Vantoro\Items\<n>\Data"; empty when it does not fit in
// `capacity` characters (a cut path would name another key).
void BuildItemDataKeyPath(WCHAR* buffer, size_t capacity, INT n);

// Runs the row's settings procedure with `parent` and the item's "Data" key
// (created when missing); nothing when the row has none.
void ShowPluginOptions(const ItemRow& row, HWND parent);
