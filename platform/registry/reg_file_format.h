// The facts both directions of registry files share: the two headers, root
// names, and which value types are text.
#pragma once

#include <ce/types.h>

#include <cstdint>
#include <string_view>

namespace ce {

enum class RegFileForm {
    Version5,  // "Windows Registry Editor Version 5.00": written as UTF-16LE, read from UTF-16 or 8-bit text
    Regedit4,  // "REGEDIT4", 8-bit text
};

constexpr std::u16string_view kRegFileHeader5 = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kRegFileHeader4 = u"REGEDIT4";

// Text types: in a REGEDIT4 file their hex(...) bytes are 8-bit characters,
// in a 5.00 file UTF-16LE units.
bool IsTextType(DWORD type);

// The root key id for a root name of a file ("HKEY_CURRENT_USER" or "HKCU",
// any case); 0 when the name is not a root.
int64_t RootIdFromName(std::u16string_view name);

}  // namespace ce
