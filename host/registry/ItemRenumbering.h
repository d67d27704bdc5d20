// Renumbering the plugin items: after the settings applet has reordered its
// list, the item keys are moved to the names 0, 1, 2, ... in the new order,
// each with its colour, through temporary names "_0", "_1", ... (two passes,
// since a new name may still be taken by an item not yet moved).
//
// The registry cannot rename a key, so each move is a copy of the whole tree
// and a deletion of the old one: many registry calls, any of which can be the
// last one a process makes (a kill, a crash, the device stopping). So that no
// item is ever lost or doubled, a record of the renumbering is kept as a value
// of the "Items" key while it runs: where every item goes, and which pass has
// begun. Whoever lists the items next (the host at its start, the applet on
// its Items page) first finishes a renumbering that the record shows was
// interrupted; the passes are built so that running them again from the
// recorded pass gives exactly the result of an uninterrupted run.
//
// Only one process renumbers at a time: the applet while its Items page
// closes, or the first reader after an interruption.
#pragma once

#include <ce/types.h>

#include <vector>

struct ItemPlacement {
    INT number;      // the item key's name now
    COLORREF color;  // stored as the item's "Color" on the way
};

// Moves the items of `order` to the names 0 to order.size() - 1 in that
// order. A number whose key cannot be opened is passed over (its position
// stays empty). When the record cannot be written, nothing is moved.
void RenumberItems(HKEY items, const std::vector<ItemPlacement>& order);

// Finishes the renumbering recorded under the settings key's "Items", if one
// was interrupted; otherwise changes nothing.
void FinishInterruptedRenumbering(HKEY settings);
