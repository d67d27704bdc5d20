// A dialog template read from its binary form: a DLGTEMPLATE or DLGTEMPLATEEX
// header with its menu, class, title and font arrays, then one DLGITEMTEMPLATE
// or DLGITEMTEMPLATEEX record per control with its class, title and creation
// data. Every read is checked against the bytes the template may hold.
#pragma once

#include <ce/dialogs.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ce {

// A template's sz_Or_Ord array: nothing, an ordinal (after 0xFFFF) or a name.
struct NameOrOrdinal {
    std::u16string name;
    WORD ordinal = 0;
    bool IsOrdinal() const { return ordinal != 0; }
    bool Empty() const { return name.empty() && ordinal == 0; }
};

struct DialogTemplateFont {
    WORD pointSize = 0;
    WORD weight = 0;  // 0 in a DLGTEMPLATE: the normal weight
    bool italic = false;
    BYTE charset = 0;
    std::u16string face;
};

struct DialogTemplateItem {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD id = 0;  // a WORD in a DLGITEMTEMPLATE
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    // The creation data begins with its size word; null when the template has none.
    const WORD* creationData = nullptr;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    std::optional<DialogTemplateFont> font;  // present with DS_SETFONT
    std::vector<DialogTemplateItem> items;
};

// The parsed template, or nothing when a field or array runs past `size`
// bytes or an extended template names a version other than 1.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size);

// The window class named by a control's class ordinal (0x0080 "Button" to
// 0x0085 "ComboBox"); null for an unknown ordinal.
LPCWSTR PredefinedControlClass(WORD ordinal);

}  // namespace ce
