// Exported key functions: open, create, close, delete, enumerate, describe.
#include "kernel/trace.h"
#include "registry/hive_snapshot.h"
#include "registry/hive_transaction.h"
#include "registry/key_name.h"
#include "registry/key_store.h"
#include "registry/registry_handles.h"
#include "registry/registry_key.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>


using namespace ce;

namespace {

void ClearFileTime(PFILETIME time)
{
    // The device's registry keeps no write times.
    if (time)
        *time = FILETIME{0, 0};
}

}  // namespace

CE_API LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result)
{
    CE_TRACE(Registry, "RegOpenKeyExW %p \"%s\"", key, ToUtf8(ViewOf(subKey)).c_str());
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    HiveSession session;
    int64_t from = 0;
    if (LONG error = ResolveKey(session, key, from))
        return error;
    std::vector<std::u16string_view> names;
    if (!SplitKeyPath(ViewOf(subKey), names))
        return ERROR_INVALID_PARAMETER;
    if (names.empty() && KeyStore::RootId(key) != 0) {
        *result = key;
        return ERROR_SUCCESS;
    }
    int64_t id = 0;
    {
        HiveSnapshot snapshot(session.Get());
        if (LONG error = KeyStore(session.Get()).OpenPath(from, names, id))
            return error;
    }
    *result = NewKeyHandle(session, id, desired);
    return ERROR_SUCCESS;
}

CE_API LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR keyClass, DWORD, REGSAM desired,
                            LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition)
{
    CE_TRACE(Registry, "RegCreateKeyExW %p \"%s\"", key, ToUtf8(ViewOf(subKey)).c_str());
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    HiveSession session;
    int64_t from = 0;
    if (LONG error = ResolveKey(session, key, from))
        return error;
    std::vector<std::u16string_view> names;
    if (!SplitKeyPath(ViewOf(subKey), names))
        return ERROR_INVALID_PARAMETER;
    int64_t id = 0;
    bool created = false;
    HiveTransaction transaction(session.Get());
    LONG error = KeyStore(session.Get()).CreatePath(from, names, ViewOf(keyClass), id, created);
    if ((error = transaction.Finish(error)))
        return error;
    *result = NewKeyHandle(session, id, desired);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

CE_API LONG RegCloseKey(HKEY key)
{
    CE_TRACE(Registry, "RegCloseKey %p", key);
    if (KeyStore::RootId(key) != 0)
        return ERROR_SUCCESS;
    HandleTable& table = HandleTable::Instance();
    if (!table.Get<RegistryKey>(key) || !table.Remove(key))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

CE_API LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    CE_TRACE(Registry, "RegDeleteKeyW %p \"%s\"", key, ToUtf8(ViewOf(subKey)).c_str());
    HiveSession session;
    int64_t from = 0;
    if (LONG error = ResolveKey(session, key, from))
        return error;
    std::vector<std::u16string_view> names;
    // An empty path would name the key itself, or a whole root.
    if (!SplitKeyPath(ViewOf(subKey), names) || names.empty())
        return ERROR_INVALID_PARAMETER;
    HiveTransaction transaction(session.Get());
    KeyStore store(session.Get());
    int64_t id = 0;
    LONG error = store.OpenPath(from, names, id);
    if (error == ERROR_SUCCESS)
        error = store.DeleteKey(id);
    return transaction.Finish(error);
}

CE_API LONG RegFlushKey(HKEY key)
{
    CE_TRACE(Registry, "RegFlushKey %p", key);
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    if (LONG error = KeyStore(session.Get()).CheckExists(id))
        return error;
    return session.Get().Checkpoint();
}

CE_API LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR keyClass,
                          LPDWORD classSize, PFILETIME lastWriteTime)
{
    CE_TRACE(Registry, "RegEnumKeyExW %p %u", key, static_cast<unsigned>(index));
    if (!name || !nameSize || (keyClass && !classSize))
        return ERROR_INVALID_PARAMETER;
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    HiveSubkey subkey;
    if (LONG error = KeyStore(session.Get()).SubkeyAt(id, index, subkey))
        return error;
    if (keyClass && subkey.keyClass.size() + 1 > *classSize)
        return ERROR_MORE_DATA;
    if (LONG error = CopyName(subkey.name, name, nameSize))
        return error;
    if (keyClass)
        CopyName(subkey.keyClass, keyClass, classSize);
    ClearFileTime(lastWriteTime);
    return ERROR_SUCCESS;
}

CE_API LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                             LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                             LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                             LPFILETIME lastWriteTime)
{
    CE_TRACE(Registry, "RegQueryInfoKeyW %p", key);
    if (keyClass && !classSize)
        return ERROR_INVALID_PARAMETER;
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    KeyCounts counts;
    std::u16string classText;
    {
        HiveSnapshot snapshot(session.Get());
        KeyStore store(session.Get());
        if (LONG error = store.Counts(id, counts))
            return error;
        if (LONG error = store.Class(id, classText))
            return error;
    }
    auto put = [](LPDWORD out, DWORD value) {
        if (out)
            *out = value;
    };
    put(subKeys, counts.subKeys);
    put(maxSubKeyLength, counts.maxSubKeyLength);
    put(maxClassLength, counts.maxClassLength);
    put(values, counts.values);
    put(maxValueNameLength, counts.maxValueNameLength);
    put(maxValueLength, counts.maxValueLength);
    put(securityDescriptorSize, 0);
    ClearFileTime(lastWriteTime);
    if (keyClass && CopyName(classText, keyClass, classSize) != ERROR_SUCCESS) {
        *classSize = static_cast<DWORD>(classText.size());
        return ERROR_MORE_DATA;
    }
    if (!keyClass && classSize)
        *classSize = static_cast<DWORD>(classText.size());
    return ERROR_SUCCESS;
}
