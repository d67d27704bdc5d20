// Import and export of registry files, for the device's tools: the two text
// forms users exchange, "REGEDIT4" (8-bit) and "Windows Registry Editor
// Version 5.00" (UTF-16LE with a byte-order mark when exported; imported from
// UTF-16 or 8-bit text, see reg_file_encoding.h). The same operations are
// exported to C as CeRegImportFile and CeRegExportFile in <ce/cedev.h>.
#pragma once

#include "registry/reg_file_format.h"

#include <ce/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ce {

// Applies the whole file in one transaction, or nothing: on failure error
// says why, for a bad file as "line N: what is wrong".
LONG ImportRegText(std::string_view bytes, std::string& error);
LONG ImportRegFile(const std::filesystem::path& path, std::string& error);

// Exports the key named with its root ("HKEY_CURRENT_USER\ControlPanel"),
// or every root when key is empty.
LONG ExportRegText(std::u16string_view key, RegFileForm form, std::string& bytes, std::string& error);
LONG ExportRegFile(const std::filesystem::path& path, std::u16string_view key, RegFileForm form,
                   std::string& error);

}  // namespace ce
