// Reads a registry file into the list of operations it asks for. Nothing is
// applied here: a file with any fault is refused whole, with the line number
// and what is wrong.
#pragma once

#include "registry/reg_file_format.h"

#include <ce/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

struct RegFileOp {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    size_t line = 0;                   // where the operation's text starts, from 1
    int64_t root = 0;                  // key operations: the root key id
    std::vector<std::u16string> path;  // key operations: names below the root
    std::u16string name;               // value operations: "" for the default value
    DWORD type = 0;
    std::vector<uint8_t> data;
};

class RegFileReader {
public:
    // False with error "line N: ..." when the file is not acceptable.
    bool Read(std::string_view bytes, std::vector<RegFileOp>& ops, std::string& error);

private:
    struct Line {
        size_t number;
        std::u16string text;
    };

    std::vector<Line> LogicalLines(std::u16string_view text);
    bool ReadLine(const Line& line);
    bool ReadSection(std::u16string_view text);
    bool ReadValue(std::u16string_view text);
    bool ReadData(std::u16string_view text, RegFileOp& op);
    bool ReadHex(std::u16string_view text, RegFileOp& op);
    bool ReadQuoted(std::u16string_view& text, std::u16string& out);
    bool Fail(std::string what);

    RegFileForm form_ = RegFileForm::Version5;
    std::vector<RegFileOp>* ops_ = nullptr;
    size_t line_ = 0;
    bool inKey_ = false;
    std::string error_;
};

}  // namespace ce
