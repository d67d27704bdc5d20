// The item keys behind the Items page's rows: loading them, adding and
// removing one, and storing order and colours when the page closes.
//
// Access modes: the device's registry records the access a key was opened
// with but does not enforce it. The parent keys ("ControlPanel\Vantoro" and
// "Items") are still opened with write access wherever keys are created,
// copied or deleted below them, so the code stays right on a registry that
// enforces the masks; loading opens them for reading only.
#include "ItemList.h"

#include "ItemEnumeration.h"
#include "ItemRecord.h"
#include "ItemRenumbering.h"
#include "PluginModulePath.h"
#include "RegistryKey.h"
#include "RegistryLayout.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

const COLORREF ItemColorTable[kItemColorCount] = {
    0x000000, 0x000040, 0x000080, 0x404080, 0x0000FF, 0x8080FF, 0x80FFFF, 0x00FFFF,
    0x4080FF, 0x0080FF, 0x004080, 0x008080, 0x408080, 0x004000, 0x008000, 0x00FF00,
    0x00FF80, 0x80FF80, 0x80FF00, 0x40FF00, 0x808000, 0x408000, 0x404000, 0x808080,
    0x808040, 0x800000, 0xFF0000, 0x804000, 0xFFFF00, 0xFFFF80, 0xFF8000, 0xC08000,
    0xFF8080, 0xA00000, 0x400000, 0xC0C0C0, 0x400040, 0x400040, 0x800080, 0x400080,
    0xC08080, 0xC080FF, 0xFF80FF, 0xFF00FF, 0x8000FF, 0xFF0080, 0x800040, 0xFFFFFF,
};

namespace {

constexpr REGSAM kParentWriteAccess = KEY_READ | KEY_WRITE;
// Room for any INT in decimal: "-2147483648" and the NUL.
constexpr size_t kNumberCapacity = 12;

struct ItemKeyName {
    explicit ItemKeyName(INT number) { _itow_s(number, text, kNumberCapacity, 10); }
    WCHAR text[kNumberCapacity] = {};
};

// A memory device context compatible with the list view's, for swatches.
class SwatchDc {
public:
    explicit SwatchDc(HWND listView)
    {
        HDC screen = GetDC(listView);
        dc_ = CreateCompatibleDC(screen);
        ReleaseDC(listView, screen);
    }
    ~SwatchDc() { DeleteDC(dc_); }
    SwatchDc(const SwatchDc&) = delete;
    SwatchDc& operator=(const SwatchDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

SettingsProc SettingsProcOf(HMODULE module, INT pluginId)
{
    if (!module)
        return nullptr;
    auto get = reinterpret_cast<PFN_GetSettingsProc>(GetProcAddressW(module, kGetSettingsProcExport));
    return get ? get(pluginId) : nullptr;
}

int AddSwatch(HIMAGELIST images, HDC memoryDc, COLORREF color)
{
    HBITMAP swatch = CreateSwatchBitmap(memoryDc, color);
    const int image = ImageList_Add(images, swatch, nullptr);
    DeleteObject(swatch);
    return image;
}

// At position n, so rows loaded in ascending number, and a new item above
// all others, land at the end. A negative number (a key named "-5") goes
// first, where ascending order puts it anyway.
bool InsertRow(HWND listView, ItemRow& row, int image)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = std::max(row.itemNumber, 0);
    item.pszText = row.name;
    item.cchTextMax = static_cast<int>(std::size(row.name));
    item.iImage = image;
    item.lParam = reinterpret_cast<LPARAM>(&row);
    return SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) >= 0;
}

bool SetString(HKEY key, const WCHAR* name, const WCHAR* text)
{
    const DWORD size = static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) == ERROR_SUCCESS;
}

bool SetDword(HKEY key, const WCHAR* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

// The new item's key n with its four values and an empty "Data"; false when
// "Items" or the item key could not be made.
bool CreateItemKey(HKEY items, INT n, const AvailablePlugin& plugin)
{
    const RegistryKey item = RegistryKey::Create(items, ItemKeyName(n).text, KEY_ALL_ACCESS);
    if (!item.IsOpen())
        return false;
    const RegistryKey data = RegistryKey::Create(item.Get(), kItemDataKeyName, KEY_ALL_ACCESS);
    SetString(item.Get(), kItemNameValue, plugin.name);
    SetString(item.Get(), kItemAssemblyValue, plugin.file);
    SetDword(item.Get(), kItemPluginIdValue, static_cast<DWORD>(plugin.pluginId));
    SetDword(item.Get(), kItemColorValue, RandomItemColor());
    return true;
}

std::vector<ItemRow*> RowsInOrder(HWND listView)
{
    const LRESULT count = SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0);
    std::vector<ItemRow*> rows;
    for (int i = 0; i < count; ++i) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessageW(listView, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        rows.push_back(reinterpret_cast<ItemRow*>(item.lParam));
    }
    return rows;
}

}  // namespace

COLORREF RandomItemColor()
{
    std::srand(GetTickCount());
    return ItemColorTable[static_cast<unsigned>(std::rand()) % kItemColorCount];
}

HBITMAP CreateSwatchBitmap(HDC memoryDc, COLORREF color)
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    HBITMAP swatch = CreateBitmap(size, size, 1, 16, nullptr);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ previous = SelectObject(memoryDc, swatch);
    const RECT all{0, 0, size, size};
    FillRect(memoryDc, &all, brush);
    SelectObject(memoryDc, previous);
    DeleteObject(brush);
    return swatch;
}

void LoadItemList(HWND listView, HIMAGELIST images, ItemNumbers& numbers)
{
    // The host's own listing: the same keys in the same order, and an
    // interrupted renumbering finished first.
    const ItemEnumeration enumeration;
    if (!enumeration.Items())
        return;
    const SwatchDc memory(listView);
    for (INT n : enumeration.Numbers()) {
        LoadItemRow(enumeration.Items(), images, listView, memory.Get(), n);
        numbers.highest = std::max(numbers.highest, n);
    }
}

ItemRow* LoadItemRow(HKEY items, HIMAGELIST images, HWND listView, HDC memoryDc, INT n)
{
    const RegistryKey key(items, ItemKeyName(n).text, KEY_READ);
    if (!key.IsOpen())
        return nullptr;
    auto* row = new ItemRow{};
    key.ReadString(kItemNameValue, row->name, static_cast<DWORD>(std::size(row->name)));
    // The host's reading and the host's rule: an "Assembly" that is not a
    // plain file name of the plugins folder, or is 100 characters or more,
    // loads no module, and the row is listed without options.
    const ItemRecord record = ReadItemRecord(key);
    row->pluginId = record.pluginId;
    row->color = record.color;
    row->itemNumber = n;
    row->module = vantoro::LoadPluginModule(record.assembly);
    row->settingsProc = SettingsProcOf(row->module, row->pluginId);
    if (!InsertRow(listView, *row, AddSwatch(images, memoryDc, row->color))) {
        delete row;  // no row owns it
        return nullptr;
    }
    return row;
}

ItemRow* AddItem(const AvailablePlugin& plugin, HWND listView, HIMAGELIST images, ItemNumbers& numbers)
{
    const INT n = ++numbers.highest;
    const RegistryKey settings(HKEY_CURRENT_USER, kSettingsKeyPath, kParentWriteAccess);
    if (!settings.IsOpen())
        return nullptr;
    const RegistryKey items = RegistryKey::Create(settings.Get(), kItemsKeyName, kParentWriteAccess);
    if (!items.IsOpen() || !CreateItemKey(items.Get(), n, plugin))
        return nullptr;
    const SwatchDc memory(listView);
    return LoadItemRow(items.Get(), images, listView, memory.Get(), n);
}

bool RemoveItem(const ItemRow& row)
{
    const RegistryKey settings(HKEY_CURRENT_USER, kSettingsKeyPath, kParentWriteAccess);
    if (!settings.IsOpen())
        return false;
    const RegistryKey items(settings.Get(), kItemsKeyName, kParentWriteAccess);
    return items.IsOpen() && DeleteKeyTree(items.Get(), ItemKeyName(row.itemNumber).text);
}

void SaveItemsOnClose(HWND listView)
{
    const std::vector<ItemRow*> rows = RowsInOrder(listView);
    {
        const RegistryKey settings(HKEY_CURRENT_USER, kSettingsKeyPath, kParentWriteAccess);
        const RegistryKey items =
            settings.IsOpen() ? RegistryKey(settings.Get(), kItemsKeyName, kParentWriteAccess) : RegistryKey();
        if (items.IsOpen()) {
            std::vector<ItemPlacement> order;
            for (const ItemRow* row : rows) {
                if (row)
                    order.push_back({row->itemNumber, row->color});
            }
            RenumberItems(items.Get(), order);
        }
    }
    for (ItemRow* row : rows)
        delete row;
}

void BuildItemDataKeyPath(WCHAR* buffer, size_t capacity, INT n)
{
    if (capacity > 0 && !FormatItemDataKeyPath(n, buffer, capacity))
        buffer[0] = 0;
}
