// The bytes of registry files: which encoding a file is in, and the text of
// a file to its bytes and back.
#pragma once

#include "registry/reg_file_format.h"

#include <string>
#include <string_view>

namespace ce {

// The text of a file and the form its bytes declare. After a UTF-16LE
// byte-order mark the file is UTF-16 and of the 5.00 form. Otherwise it is
// 8-bit: with the 5.00 header (and an optional UTF-8 byte-order mark) it is
// read as UTF-8 when it is valid UTF-8 and as Windows-1252 when it is not,
// the way the registry editor reads such files; with any other header it is
// a REGEDIT4 file, read as Latin-1. False with the reason when the bytes
// cannot be a registry file.
bool DecodeRegFile(std::string_view bytes, RegFileForm& form, std::u16string& text, std::string& error);

// The bytes of a file of the form: UTF-16LE after a byte-order mark, or one
// byte per unit for REGEDIT4 (the caller has made sure every unit is
// Latin-1).
std::string EncodeRegFile(std::u16string_view text, RegFileForm form);

}  // namespace ce
