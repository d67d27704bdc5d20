// The plugin items in the order the host loads them: ascending item number.
#pragma once

#include "RegistryKey.h"

#include <ce/types.h>

#include <vector>

class ItemEnumeration {
public:
    // Opens the settings and "Items" keys (read access) and lists the item
    // numbers. Either key missing means there are no items. A renumbering
    // that was interrupted is finished first (ItemRenumbering.h).
    ItemEnumeration();

    // Item numbers in ascending order; a number can appear twice ("01" and
    // "1" both read as 1).
    const std::vector<INT>& Numbers() const { return numbers_; }
    // The key of item number (read access), named by the number in decimal;
    // not open when there is no such key.
    RegistryKey OpenItem(INT number) const;
    // The "Items" key (read access); null when it did not open.
    HKEY Items() const { return items_.Get(); }

private:
    // Declared in opening order, so "Items" closes before the settings key.
    RegistryKey settings_;
    RegistryKey items_;
    std::vector<INT> numbers_;
};
