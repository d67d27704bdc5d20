// Where Vantoro and its settings applet keep their state: one key of the
// current user with the appearance values and the numbered plugin items.
#pragma once

#include <ce/types.h>

#include <stddef.h>

inline constexpr const WCHAR* kSettingsKeyPath = u"ControlPanel\\Vantoro";  // below HKEY_CURRENT_USER
inline constexpr const WCHAR* kItemsKeyName = u"Items";
inline constexpr const WCHAR* kItemDataKeyName = u"Data";

// Values of the settings key, all REG_DWORD.
inline constexpr const WCHAR* kTabSizeValue = u"TabSize";
inline constexpr const WCHAR* kTabAlignmentValue = u"TabAlignment";
inline constexpr const WCHAR* kAutoCloseValue = u"AutoClose";
inline constexpr const WCHAR* kEnableScrollAnimationValue = u"EnableScrollAnimation";
inline constexpr const WCHAR* kDisabledValue = u"Disabled";

// Values of an item key.
inline constexpr const WCHAR* kItemNameValue = u"Name";          // REG_SZ, shown by the applet only
inline constexpr const WCHAR* kItemAssemblyValue = u"Assembly";  // REG_SZ, module file in the plugins folder
inline constexpr const WCHAR* kItemPluginIdValue = u"PluginId";  // REG_DWORD
inline constexpr const WCHAR* kItemColorValue = u"Color";        // REG_DWORD, COLORREF

// Value of the "Items" key while the items are being renumbered
// (ItemRenumbering.h): REG_BINARY, the renumbering's own record.
inline constexpr const WCHAR* kItemsRenumberingValue = u"Renumbering";

// "TabAlignment" 1 puts the tab strip on the right edge; anything else, left.
inline constexpr DWORD kTabAlignmentRight = 1;

// What the applet shows for a value it does not find. The host's own
// defaults differ; they live with its settings.
inline constexpr DWORD kAppletDefaultTabSize = 1;
inline constexpr DWORD kAppletDefaultTabAlignment = 0;
inline constexpr DWORD kAppletDefaultAutoClose = 1;
inline constexpr DWORD kAppletDefaultEnableScrollAnimation = 1;
inline constexpr DWORD kAppletDefaultDisabled = 0;

// Writes "ControlPanel\Vantoro\Items\<number>\Data" into path: the key
// through which a plugin reaches its own settings at run time. Returns false
// (and an empty path) when it does not fit.
bool FormatItemDataKeyPath(INT itemNumber, WCHAR* path, size_t size);
