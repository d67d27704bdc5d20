#include "registry/registry_handles.h"

#include "registry/key_store.h"
#include "registry/registry_key.h"

#include <ce/errors.h>

#include <algorithm>
#include <cstring>

namespace ce {

LONG ResolveKey(HiveSession& session, HKEY key, int64_t& id)
{
    id = KeyStore::RootId(key);
    if (id != 0)
        return session.Error();
    auto object = HandleTable::Instance().Get<RegistryKey>(key);
    if (!object)
        return ERROR_INVALID_HANDLE;
    if (LONG error = session.Error())
        return error;
    if (object->HiveOpening() != session.Opening())
        return ERROR_KEY_DELETED;
    id = object->Id();
    return ERROR_SUCCESS;
}

HKEY NewKeyHandle(HiveSession& session, int64_t id, REGSAM access)
{
    auto object = std::make_shared<RegistryKey>(id, session.Opening(), access);
    return static_cast<HKEY>(HandleTable::Instance().Insert(std::move(object)));
}

LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD size)
{
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG CopyData(std::span<const uint8_t> bytes, LPBYTE data, LPDWORD size)
{
    if (!size)
        return ERROR_SUCCESS;
    DWORD capacity = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (bytes.size() > capacity)
        return ERROR_MORE_DATA;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

}  // namespace ce
