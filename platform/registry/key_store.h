// The registry's keys and values as rows of the hive. Every operation works
// on key ids inside the caller's session; writing operations run inside the
// caller's transaction, so an import or one API call commits as a whole.
#pragma once

#include "registry/hive.h"

#include <ce/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// What RegQueryInfoKeyW reports: lengths in characters without the NUL,
// the largest value in bytes.
struct KeyCounts {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD maxClassLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

class KeyStore {
public:
    explicit KeyStore(Hive& hive) : hive_(hive) {}

    // The root key's id for a predefined handle; 0 for any other handle.
    static int64_t RootId(HKEY key);
    // The roots in the order an export writes them, with their names.
    static std::span<const std::pair<int64_t, std::u16string_view>> Roots();

    // ERROR_KEY_DELETED when the key is gone (another process deleted it).
    LONG CheckExists(int64_t key);

    // ERROR_FILE_NOT_FOUND when a name on the path does not exist.
    LONG OpenPath(int64_t from, const std::vector<std::u16string_view>& names, int64_t& id);
    // Creates the missing keys of the path; the last one gets keyClass.
    LONG CreatePath(int64_t from, const std::vector<std::u16string_view>& names, std::u16string_view keyClass,
                    int64_t& id, bool& created);
    // Deletes the key with its whole tree.
    LONG DeleteKey(int64_t id);

    // Positions row on (name, class) of the index-th subkey in name order.
    LONG ChildAt(int64_t key, DWORD index, HiveQuery& row);
    // The index-th subkey in name order, as ChildAt finds it, from the key's
    // list of subkeys, which one read brings for a whole enumeration.
    LONG SubkeyAt(int64_t key, DWORD index, HiveSubkey& subkey);
    LONG Class(int64_t key, std::u16string& keyClass);
    // The key's name as it was created.
    LONG Name(int64_t key, std::u16string& name);
    LONG Counts(int64_t key, KeyCounts& counts);

    // The value's type and bytes, or the error in value->error too.
    LONG FindValue(int64_t key, std::u16string_view name, HiveAnswerPtr& value);
    LONG SetValue(int64_t key, std::u16string_view name, DWORD type, std::span<const uint8_t> data);
    LONG DeleteValue(int64_t key, std::u16string_view name);
    // Positions row on (name, type, data) of the index-th value in creation order.
    LONG ValueAt(int64_t key, DWORD index, HiveQuery& row);

private:
    LONG Depth(int64_t key, int64_t& depth);
    LONG Subkeys(int64_t key, HiveAnswerPtr& list);
    // The key's values, when they fit in a list, kept to answer later reads.
    HiveAnswerPtr Values(int64_t key);
    LONG FindChild(int64_t parent, std::u16string_view name, int64_t& child);
    LONG InsertChild(int64_t parent, int64_t depth, std::u16string_view name, std::u16string_view keyClass,
                     int64_t& child);
    // The answer for a row that was not found: ERROR_KEY_DELETED when the
    // key itself is gone, otherwise notFound.
    LONG MissingRow(int64_t key, LONG notFound);

    Hive& hive_;
};

}  // namespace ce
