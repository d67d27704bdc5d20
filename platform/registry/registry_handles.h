// What the exported registry functions share: from a key handle to the key
// in the hive, a new handle for a key, and the copying of names out to the
// caller's buffers.
#pragma once

#include "registry/hive_session.h"

#include <ce/types.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace ce {

// A caller's name or path; null reads as empty.
inline std::u16string_view ViewOf(LPCWSTR text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The hive key behind a predefined or opened handle. ERROR_INVALID_HANDLE
// for a null, closed or foreign handle; the session's error when there is no
// hive; ERROR_KEY_DELETED for a handle of a hive that was replaced since.
LONG ResolveKey(HiveSession& session, HKEY key, int64_t& id);

// A new table handle for the key.
HKEY NewKeyHandle(HiveSession& session, int64_t id, REGSAM access);

// Copies name with its NUL into buffer of *size characters. When it does not
// fit: ERROR_MORE_DATA, nothing copied, *size unchanged. Otherwise *size
// becomes the length without the NUL.
LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD size);

// Copies value data the way RegQueryValueExW and RegEnumValueW answer: null
// data asks for the size; a short buffer gets ERROR_MORE_DATA and the size.
LONG CopyData(std::span<const uint8_t> bytes, LPBYTE data, LPDWORD size);

}  // namespace ce
