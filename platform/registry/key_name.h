// Registry names: the case fold that makes them case-insensitive, and the
// splitting of a subkey path into names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// Limits of the device's registry: characters of one key name, levels of
// keys below a root, and characters of a value name (each without the NUL).
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxKeyDepth = 16;
constexpr size_t kMaxValueNameLength = 255;

// Upper case for ASCII and Latin-1 letters; every other unit stays.
char16_t FoldNameUnit(char16_t unit);

// The folded name as big-endian units: SQLite orders these bytes with memcmp,
// which is then the case-insensitive order of the names.
std::string NameSortKey(std::u16string_view name);

// Text stored as UTF-16LE bytes (key classes) back to a string.
std::u16string TextFromUnits(std::span<const uint8_t> bytes);

// Splits "a\b\c" into its names. A trailing backslash is allowed; a leading
// one, an empty name inside the path or a name longer than the limit is not.
bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names);

}  // namespace ce
