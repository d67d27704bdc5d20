#include "ItemEnumeration.h"

#include "ItemRenumbering.h"
#include "RegistryLayout.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>

#include <algorithm>

namespace {

// Item names have at most two digits: the name buffer holds two characters
// and the NUL, so a longer name ends the enumeration wherever the registry
// lists it, and nothing after it is read.
constexpr DWORD kItemNameCapacity = 3;
// Room for any INT in decimal: "-2147483648" and the NUL.
constexpr size_t kNumberCapacity = 12;

std::vector<INT> ListItemNumbers(HKEY items)
{
    std::vector<INT> numbers;
    for (DWORD index = 0;; ++index) {
        WCHAR name[kItemNameCapacity] = {};
        DWORD length = kItemNameCapacity;
        if (RegEnumKeyExW(items, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // Leading digits count; a name without them reads as item 0.
        numbers.push_back(_wtoi(name));
    }
    std::stable_sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

ItemEnumeration::ItemEnumeration()
    : settings_(HKEY_CURRENT_USER, kSettingsKeyPath, KEY_READ)
{
    if (!settings_.IsOpen())
        return;
    // A renumbering cut short would show items under temporary names (read
    // as item 0, or ending the list) or not at all: it is finished first.
    FinishInterruptedRenumbering(settings_.Get());
    items_ = RegistryKey(settings_.Get(), kItemsKeyName, KEY_READ);
    if (items_.IsOpen())
        numbers_ = ListItemNumbers(items_.Get());
}

RegistryKey ItemEnumeration::OpenItem(INT number) const
{
    if (!items_.IsOpen())
        return RegistryKey();
    WCHAR name[kNumberCapacity] = {};
    _itow_s(number, name, kNumberCapacity, 10);
    return RegistryKey(items_.Get(), name, KEY_READ);
}
