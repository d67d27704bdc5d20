// A plugin's own options: its settings procedure runs over the Items page
// with the item's "Data" key, where the plugin keeps what the host gives it.
#include "ItemList.h"

#include <ce/errors.h>
#include <ce/registry.h>

void ShowPluginOptions(const ItemRow& row, HWND parent)
{
    if (!row.settingsProc)
        return;
    // Named by the item's number now; a reorder of this visit is stored only
    // when the page closes, and the "Data" key moves with its item then.
    WCHAR path[MAX_PATH] = {};
    BuildItemDataKeyPath(path, MAX_PATH, row.itemNumber);
    HKEY data = nullptr;
    if (!path[0] ||
        RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &data, nullptr) !=
            ERROR_SUCCESS)
        return;
    row.settingsProc(parent, data);
    RegCloseKey(data);
}
