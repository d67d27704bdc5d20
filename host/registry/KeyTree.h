// Whole key trees copied and deleted: what renumbering the plugin items
// rests on, since the registry cannot rename a key.
#pragma once

#include <ce/types.h>

// Copies the key `source` with its class, values and subkeys to `newName`
// under `destinationParent` (created, or opened when it exists: values and
// subkeys already there are kept, the copied ones overwrite theirs). The
// source is not changed. False when the source cannot be queried or the
// destination cannot be created; a subkey that cannot be read is left out.
bool CopyKeyTree(HKEY source, HKEY destinationParent, const WCHAR* newName);

// Deletes `name` under `parent` with all its subkeys; a missing key counts as
// deleted (true).
bool DeleteKeyTree(HKEY parent, const WCHAR* name);
