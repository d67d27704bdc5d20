#include "registry/key_store.h"

#include "registry/key_name.h"

#include <ce/errors.h>
#include <ce/registry.h>

#include <sqlite3.h>

#include <algorithm>

namespace ce {

namespace {

// Subkeys a list holds; a key with more is read on by ChildAt past them,
// so that a huge key neither floods the read cache nor is copied whole.
constexpr int64_t kListedSubkeys = 1024;

// Values, and bytes of their data, that a key's list holds; each value of a
// larger key is asked of the database by itself.
constexpr size_t kListedValues = 256;
constexpr size_t kListedValueBytes = 16 * 1024;

constexpr std::pair<int64_t, std::u16string_view> kRoots[] = {
    {1, u"HKEY_CLASSES_ROOT"},
    {2, u"HKEY_CURRENT_USER"},
    {3, u"HKEY_LOCAL_MACHINE"},
    {4, u"HKEY_USERS"},
};

std::span<const uint8_t> Units(std::u16string_view text)
{
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t));
}

HiveSubkey SubkeyOf(const HiveQuery& row)
{
    std::span<const uint8_t> sortKey = row.Blob(2);
    return {std::u16string(row.Text(0)), TextFromUnits(row.Blob(1)), std::string(sortKey.begin(), sortKey.end()),
            row.Int(3)};
}

// The child of the folded name from its parent's whole list of subkeys:
// its id, or 0 when the parent has no such child.
int64_t ListedChild(const HiveAnswer& list, const std::string& sortKey)
{
    auto found = std::ranges::lower_bound(list.subkeys, sortKey, {}, &HiveSubkey::sortKey);
    return found != list.subkeys.end() && found->sortKey == sortKey ? found->id : 0;
}

// One answer serves every value a list lacks: answers are never changed.
HiveAnswerPtr MissingValue()
{
    static const HiveAnswerPtr missing = [] {
        HiveAnswer answer;
        answer.error = ERROR_FILE_NOT_FOUND;
        return std::make_shared<const HiveAnswer>(std::move(answer));
    }();
    return missing;
}

// The value of the folded name from a key's whole list.
HiveAnswerPtr ListedValue(const HiveAnswer& list, const std::string& sortKey)
{
    auto found = std::ranges::lower_bound(list.values, sortKey, {}, &HiveListedValue::first);
    return found != list.values.end() && found->first == sortKey ? found->second : MissingValue();
}

// Adds the value of the row to the list; false, with the list left
// incomplete, when it would hold more than a list may.
bool ListValue(const HiveQuery& row, HiveAnswer& list, size_t& bytes)
{
    bytes += static_cast<size_t>(row.Int(2));
    if (list.values.size() == kListedValues || bytes > kListedValueBytes)
        return false;
    HiveAnswer value;
    value.type = static_cast<DWORD>(row.Int(1));
    std::span<const uint8_t> data = row.Blob(3);
    value.data.assign(data.begin(), data.end());
    std::span<const uint8_t> sortKey = row.Blob(0);
    list.values.emplace_back(std::string(sortKey.begin(), sortKey.end()),
                             std::make_shared<const HiveAnswer>(std::move(value)));
    return true;
}

}  // namespace

int64_t KeyStore::RootId(HKEY key)
{
    auto value = reinterpret_cast<uintptr_t>(key);
    auto first = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
    if (value < first || value >= first + std::size(kRoots))
        return 0;
    return kRoots[value - first].first;
}

std::span<const std::pair<int64_t, std::u16string_view>> KeyStore::Roots()
{
    return kRoots;
}

LONG KeyStore::Depth(int64_t key, int64_t& depth)
{
    HiveQuery query = hive_.Query(HiveSql::KeyDepth);
    query.Bind(key);
    int rc = query.Step();
    if (rc == SQLITE_ROW) {
        depth = query.Int(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : Hive::ErrorFromSqlite(rc);
}

LONG KeyStore::CheckExists(int64_t key)
{
    int64_t depth = 0;
    return Depth(key, depth);
}

LONG KeyStore::MissingRow(int64_t key, LONG notFound)
{
    LONG error = CheckExists(key);
    return error == ERROR_SUCCESS ? notFound : error;
}

// A program that enumerated a key opens its subkeys next: the list the
// enumeration brought, while it is kept, answers a child not yet looked up.
LONG KeyStore::FindChild(int64_t parent, std::u16string_view name, int64_t& child)
{
    HiveAnswerPtr answer =
        hive_.Cache().Read(HiveLookup::Child, parent, NameSortKey(name), [&](std::string_view sortKey) {
            HiveAnswer found;
            if (HiveAnswerPtr list = hive_.Cache().Known(HiveLookup::Subkeys, parent, std::string());
                list && !list->error && list->complete) {
                found.child = ListedChild(*list, std::string(sortKey));
                found.error = found.child ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
                return found;
            }
            HiveQuery query = hive_.Query(HiveSql::FindChild);
            query.Bind(parent).BindBlob(sortKey);
            int rc = query.Step();
            if (rc == SQLITE_ROW)
                found.child = query.Int(0);
            else
                found.error = rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Hive::ErrorFromSqlite(rc);
            return found;
        });
    child = answer->child;
    return answer->error;
}

LONG KeyStore::OpenPath(int64_t from, const std::vector<std::u16string_view>& names, int64_t& id)
{
    id = from;
    if (names.empty())
        return CheckExists(from);
    for (std::u16string_view name : names) {
        int64_t child = 0;
        if (LONG error = FindChild(id, name, child))
            return error == ERROR_FILE_NOT_FOUND && id == from ? MissingRow(from, error) : error;
        id = child;
    }
    return ERROR_SUCCESS;
}

LONG KeyStore::InsertChild(int64_t parent, int64_t depth, std::u16string_view name, std::u16string_view keyClass,
                           int64_t& child)
{
    if (depth > static_cast<int64_t>(kMaxKeyDepth))
        return ERROR_INVALID_PARAMETER;
    HiveQuery query = hive_.Query(HiveSql::InsertKey);
    query.Bind(parent).Bind(name).BindBlob(NameSortKey(name)).BindBlob(Units(keyClass)).Bind(depth);
    int rc = query.Step();
    if (rc != SQLITE_DONE)
        return Hive::ErrorFromSqlite(rc);
    child = hive_.LastInsertId();
    return ERROR_SUCCESS;
}

LONG KeyStore::CreatePath(int64_t from, const std::vector<std::u16string_view>& names,
                          std::u16string_view keyClass, int64_t& id, bool& created)
{
    int64_t depth = 0;
    created = false;
    id = from;
    if (LONG error = Depth(from, depth))
        return error;
    for (size_t i = 0; i < names.size(); ++i) {
        int64_t child = 0;
        LONG error = FindChild(id, names[i], child);
        if (error == ERROR_FILE_NOT_FOUND) {
            bool last = i + 1 == names.size();
            error = InsertChild(id, depth + 1, names[i], last ? keyClass : std::u16string_view(), child);
            created = last && error == ERROR_SUCCESS;
        }
        if (error)
            return error;
        id = child;
        ++depth;
    }
    return ERROR_SUCCESS;
}

LONG KeyStore::DeleteKey(int64_t id)
{
    HiveQuery query = hive_.Query(HiveSql::DeleteKey);
    query.Bind(id);
    int rc = query.Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Hive::ErrorFromSqlite(rc);
}

LONG KeyStore::ChildAt(int64_t key, DWORD index, HiveQuery& row)
{
    row = hive_.Query(HiveSql::ChildAt);
    row.Bind(key).Bind(static_cast<int64_t>(index));
    int rc = row.Step();
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    row = HiveQuery();
    return rc == SQLITE_DONE ? MissingRow(key, ERROR_NO_MORE_ITEMS) : Hive::ErrorFromSqlite(rc);
}

LONG KeyStore::Subkeys(int64_t key, HiveAnswerPtr& list)
{
    list = hive_.Cache().Read(HiveLookup::Subkeys, key, std::string(), [&](std::string_view) {
        HiveAnswer found;
        HiveQuery rows = hive_.Query(HiveSql::Subkeys);
        rows.Bind(key).Bind(kListedSubkeys + 1);
        int rc = SQLITE_DONE;
        bool any = false;
        while ((rc = rows.Step()) == SQLITE_ROW) {
            any = true;
            if (!rows.IsNull(0))
                found.subkeys.push_back(SubkeyOf(rows));
        }
        if (rc != SQLITE_DONE)
            found.error = Hive::ErrorFromSqlite(rc);
        else if (!any)
            found.error = ERROR_KEY_DELETED;
        found.complete = found.subkeys.size() <= static_cast<size_t>(kListedSubkeys);
        if (!found.complete)
            found.subkeys.pop_back();
        return found;
    });
    return list->error;
}

LONG KeyStore::SubkeyAt(int64_t key, DWORD index, HiveSubkey& subkey)
{
    HiveAnswerPtr list;
    if (LONG error = Subkeys(key, list))
        return error;
    if (index < list->subkeys.size()) {
        subkey = list->subkeys[index];
        return ERROR_SUCCESS;
    }
    if (list->complete)
        return ERROR_NO_MORE_ITEMS;
    HiveQuery row;
    if (LONG error = ChildAt(key, index, row))
        return error;
    subkey = HiveSubkey{};
    subkey.name = row.Text(0);
    subkey.keyClass = TextFromUnits(row.Blob(1));
    return ERROR_SUCCESS;
}

LONG KeyStore::Class(int64_t key, std::u16string& keyClass)
{
    HiveQuery query = hive_.Query(HiveSql::KeyClass);
    query.Bind(key);
    int rc = query.Step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? ERROR_KEY_DELETED : Hive::ErrorFromSqlite(rc);
    keyClass = TextFromUnits(query.Blob(0));
    return ERROR_SUCCESS;
}

LONG KeyStore::Name(int64_t key, std::u16string& name)
{
    HiveQuery query = hive_.Query(HiveSql::KeyName);
    query.Bind(key);
    int rc = query.Step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? ERROR_KEY_DELETED : Hive::ErrorFromSqlite(rc);
    name = query.Text(0);
    return ERROR_SUCCESS;
}

LONG KeyStore::Counts(int64_t key, KeyCounts& counts)
{
    if (LONG error = CheckExists(key))
        return error;
    HiveQuery children = hive_.Query(HiveSql::ChildInfo);
    children.Bind(key);
    int rc = children.Step();
    if (rc != SQLITE_ROW)
        return Hive::ErrorFromSqlite(rc);
    counts.subKeys = static_cast<DWORD>(children.Int(0));
    counts.maxSubKeyLength = static_cast<DWORD>(children.Int(1));
    counts.maxClassLength = static_cast<DWORD>(children.Int(2));
    HiveQuery values = hive_.Query(HiveSql::ValueInfo);
    values.Bind(key);
    if ((rc = values.Step()) != SQLITE_ROW)
        return Hive::ErrorFromSqlite(rc);
    counts.values = static_cast<DWORD>(values.Int(0));
    counts.maxValueNameLength = static_cast<DWORD>(values.Int(1));
    counts.maxValueLength = static_cast<DWORD>(values.Int(2));
    return ERROR_SUCCESS;
}

// A program reads a key's values one after another (its settings, with
// defaults for the ones that are not set): the first read brings the whole
// key, when it fits in a list, and answers the others from memory. While no
// answer can be kept, a read asks for its one value.
LONG KeyStore::FindValue(int64_t key, std::u16string_view name, HiveAnswerPtr& value)
{
    std::string folded = NameSortKey(name);
    if (hive_.Cache().Keeping()) {
        HiveAnswerPtr list = Values(key);
        if (list->error || list->complete) {
            value = list->error ? list : ListedValue(*list, folded);
            return value->error;
        }
    }
    value = hive_.Cache().Read(HiveLookup::Value, key, std::move(folded), [&](std::string_view sortKey) {
        HiveAnswer found;
        HiveQuery row = hive_.Query(HiveSql::FindValue);
        row.Bind(key).BindBlob(sortKey);
        int rc = row.Step();
        if (rc == SQLITE_ROW && !row.IsNull(0)) {
            found.type = static_cast<DWORD>(row.Int(0));
            std::span<const uint8_t> data = row.Blob(1);
            found.data.assign(data.begin(), data.end());
        } else if (rc == SQLITE_ROW) {
            found.error = ERROR_FILE_NOT_FOUND;
        } else {
            found.error = rc == SQLITE_DONE ? ERROR_KEY_DELETED : Hive::ErrorFromSqlite(rc);
        }
        return found;
    });
    return value->error;
}

HiveAnswerPtr KeyStore::Values(int64_t key)
{
    return hive_.Cache().Read(HiveLookup::Values, key, std::string(), [&](std::string_view) {
        HiveAnswer found;
        HiveQuery rows = hive_.Query(HiveSql::Values);
        rows.Bind(key).Bind(static_cast<int64_t>(kListedValues + 1));
        int rc = SQLITE_DONE;
        bool any = false;
        size_t bytes = 0;
        found.complete = true;
        while (found.complete && (rc = rows.Step()) == SQLITE_ROW) {
            any = true;
            if (!rows.IsNull(0))
                found.complete = ListValue(rows, found, bytes);
        }
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            found.error = Hive::ErrorFromSqlite(rc);
        else if (!any)
            found.error = ERROR_KEY_DELETED;
        if (!found.complete)
            found.values.clear();
        std::ranges::sort(found.values, {}, &HiveListedValue::first);
        return found;
    });
}

LONG KeyStore::SetValue(int64_t key, std::u16string_view name, DWORD type, std::span<const uint8_t> data)
{
    if (LONG error = CheckExists(key))
        return error;
    HiveQuery query = hive_.Query(HiveSql::UpsertValue);
    query.Bind(key).Bind(name).BindBlob(NameSortKey(name)).Bind(static_cast<int64_t>(type)).BindBlob(data);
    int rc = query.Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Hive::ErrorFromSqlite(rc);
}

LONG KeyStore::DeleteValue(int64_t key, std::u16string_view name)
{
    HiveQuery query = hive_.Query(HiveSql::DeleteValue);
    query.Bind(key).BindBlob(NameSortKey(name));
    int rc = query.Step();
    if (rc != SQLITE_DONE)
        return Hive::ErrorFromSqlite(rc);
    return hive_.Changes() > 0 ? ERROR_SUCCESS : MissingRow(key, ERROR_FILE_NOT_FOUND);
}

LONG KeyStore::ValueAt(int64_t key, DWORD index, HiveQuery& row)
{
    row = hive_.Query(HiveSql::ValueAt);
    row.Bind(key).Bind(static_cast<int64_t>(index));
    int rc = row.Step();
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    row = HiveQuery();
    return rc == SQLITE_DONE ? MissingRow(key, ERROR_NO_MORE_ITEMS) : Hive::ErrorFromSqlite(rc);
}

}  // namespace ce
