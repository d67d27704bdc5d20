#include "registry/reg_file_format.h"

#include "registry/key_name.h"
#include "registry/key_store.h"

#include <ce/registry.h>

namespace ce {

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

int64_t RootIdFromName(std::u16string_view name)
{
    static const std::pair<std::u16string_view, HKEY> kShortNames[] = {
        {u"HKCR", HKEY_CLASSES_ROOT},
        {u"HKCU", HKEY_CURRENT_USER},
        {u"HKLM", HKEY_LOCAL_MACHINE},
        {u"HKU", HKEY_USERS},
    };
    std::string key = NameSortKey(name);
    for (const auto& [id, rootName] : KeyStore::Roots()) {
        if (NameSortKey(rootName) == key)
            return id;
    }
    for (const auto& [shortName, handle] : kShortNames) {
        if (NameSortKey(shortName) == key)
            return KeyStore::RootId(handle);
    }
    return 0;
}

}  // namespace ce
