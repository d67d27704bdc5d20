// The instance record the host holds, tied to the plugin's own C++ object.
// The host frees the record with the global operator delete and never runs a
// destructor, so the object lives apart and its pointer rides in the
// record's private bytes; DestroyPluginInstance deletes it.
#pragma once

#include <VantoroPlugin.h>
#include <ce/crt.h>

#include <cstring>

template <typename Plugin>
CVantoroPlugin* NewPluginRecord(Plugin* plugin)
{
    static_assert(sizeof(plugin) <= sizeof(CVantoroPlugin::PluginPrivate));
    auto* record = new CVantoroPlugin{};
    std::memcpy(record->PluginPrivate, &plugin, sizeof(plugin));
    return record;
}

template <typename Plugin>
Plugin* PluginOf(const CVantoroPlugin* record)
{
    Plugin* plugin = nullptr;
    std::memcpy(&plugin, record->PluginPrivate, sizeof(plugin));
    return plugin;
}

// Deletes the object and unties it, so a second call does nothing.
template <typename Plugin>
void DeletePluginOf(CVantoroPlugin* record)
{
    delete PluginOf<Plugin>(record);
    std::memset(record->PluginPrivate, 0, sizeof(record->PluginPrivate));
}

// A record's texts are fixed arrays: copy what fits, always terminated.
template <size_t N>
void CopyText(WCHAR (&field)[N], const WCHAR* text)
{
    wcsncpy_s(field, N, text, N - 1);
}

// Both soft keys shown, with these labels.
inline void ShowSoftKeys(SoftKey* first, const WCHAR* firstLabel, SoftKey* second, const WCHAR* secondLabel)
{
    CopyText(first->Label, firstLabel);
    first->Visible = 1;
    CopyText(second->Label, secondLabel);
    second->Visible = 1;
}

// One plugin a module offers the settings applet.
struct OfferedPlugin {
    INT id;
    const WCHAR* name;
};

// QueryAvailablePlugins of a module that offers these plugins: all of them
// into the applet's entries, or 0 when they do not fit.
template <size_t N>
INT OfferPlugins(const OfferedPlugin (&offered)[N], AvailablePluginInfo* entries, INT* count)
{
    if (*count < static_cast<INT>(N))
        return 0;
    for (size_t i = 0; i < N; ++i) {
        entries[i].PluginId = offered[i].id;
        CopyText(entries[i].Name, offered[i].name);
    }
    *count = static_cast<INT>(N);
    return 1;
}
