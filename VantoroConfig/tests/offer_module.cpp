// A plugin module for discovery's tests: it offers what its build says
// (OFFER_NAME, OFFER_WRITTEN records written, OFFER_REPORTED as the count,
// OFFER_RESULT as the answer; OFFER_NO_EXPORT leaves QueryAvailablePlugins
// out) and counts its loads, unloads and questions under
// HKEY_CURRENT_USER\Software\OfferModules\<OFFER_TAG>, where the tests read
// whether discovery loaded, asked and kept it.
#include <VantoroPlugin.h>

#include <ce/ce.h>

namespace {

void Count(const WCHAR* what)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\OfferModules\\" OFFER_TAG, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    DWORD count = 0;
    RegistryGetDWORD(key, nullptr, what, &count);
    RegistrySetDWORD(key, nullptr, what, count + 1);
    RegCloseKey(key);
}

}  // namespace

CE_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    Count(reason == DLL_PROCESS_ATTACH ? u"Loaded" : u"Unloaded");
    return TRUE;
}

#ifndef OFFER_NO_EXPORT
INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count)
{
    Count(u"Asked");
    const WCHAR name[] = OFFER_NAME;
    for (INT i = 0; i < OFFER_WRITTEN && i < *count; ++i) {
        entries[i].PluginId = 10 + i;
        // Copied without its NUL when it fills the field.
        for (size_t c = 0; c < std::size(entries[i].Name) && c < std::size(name); ++c)
            entries[i].Name[c] = name[c];
    }
    *count = OFFER_REPORTED;
    return OFFER_RESULT;
}
#endif
