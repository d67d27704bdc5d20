// Which plugins the installed modules offer: each module of the plugins
// folder is asked through QueryAvailablePlugins, and the modules that answer
// stay loaded until the sheet has closed.
#include "Applet.h"

#include <VantoroPlugin.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// A malloc'ed copy of at most `limit` characters of text, terminated: a
// display name that fills its field without a NUL is cut there.
WCHAR* CopyText(const WCHAR* text, size_t limit)
{
    const size_t length = std::find(text, text + limit, u'\0') - text;
    auto* copy = static_cast<WCHAR*>(malloc((length + 1) * sizeof(WCHAR)));
    std::copy_n(text, length, copy);
    copy[length] = 0;
    return copy;
}

// Whether the search's entry names a module that discovery loads. The search
// ignores case, the test for ".dll" does not: "NOTES.DLL" is left alone.
bool IsModuleEntry(const WIN32_FIND_DATAW& found)
{
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    std::u16string_view name(found.cFileName);
    return name.find(u".dll") != std::u16string_view::npos;
}

// Asks one module; keeps it loaded when it answered.
void AskModule(const WCHAR* fileName)
{
    // A path that does not fit is left empty, and loads nothing.
    WCHAR path[MAX_PATH] = {};
    wcscpy_s(path, MAX_PATH, kVantoroPluginsFolder);
    wcscat_s(path, MAX_PATH, fileName);
    HMODULE module = path[0] ? LoadLibraryW(path) : nullptr;
    if (!module)
        return;
    auto query = reinterpret_cast<PFN_QueryAvailablePlugins>(GetProcAddressW(module, kQueryAvailablePluginsExport));
    AvailablePluginInfo entries[kMaxAvailablePlugins] = {};
    INT count = kMaxAvailablePlugins;
    if (!query || !query(entries, &count)) {
        FreeLibrary(module);
        return;
    }
    // A negative count offers nothing; one above the array's size, the array.
    count = std::clamp(count, 0, kMaxAvailablePlugins);
    for (INT i = 0; i < count; ++i)
        g_discovered.available.push_back(new AvailablePlugin{
            CopyText(entries[i].Name, std::size(entries[i].Name)), CopyText(fileName, MAX_PATH), module,
            entries[i].PluginId});
    g_discovered.modules.push_back(module);
}

}  // namespace

void DiscoverPlugins()
{
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    WCHAR pattern[MAX_PATH] = {};
    wcscpy_s(pattern, MAX_PATH, kVantoroPluginsFolder);
    wcscat_s(pattern, MAX_PATH, u"*.dll");
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (IsModuleEntry(found))
                AskModule(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    SetCursor(nullptr);
}
