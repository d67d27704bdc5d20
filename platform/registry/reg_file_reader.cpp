#include "registry/reg_file_reader.h"

#include "registry/key_name.h"
#include "registry/reg_file_encoding.h"

#include <ce/registry.h>

namespace ce {

namespace {

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsSpace(text.back()) || text.back() == u'\r'))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// 1 to maxDigits hex digits, all of text.
bool ParseHex(std::u16string_view text, size_t maxDigits, uint32_t& value)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (char16_t c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

// Nothing but blanks and an optional comment may follow a value.
bool OnlyCommentLeft(std::u16string_view rest)
{
    rest = Trim(rest);
    return rest.empty() || rest.front() == u';';
}

void AppendUnit(std::vector<uint8_t>& data, char16_t unit)
{
    data.push_back(static_cast<uint8_t>(unit & 0xFF));
    data.push_back(static_cast<uint8_t>(unit >> 8));
}

}  // namespace

bool RegFileReader::Fail(std::string what)
{
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
}

bool RegFileReader::Read(std::string_view bytes, std::vector<RegFileOp>& ops, std::string& error)
{
    ops.clear();
    ops_ = &ops;
    inKey_ = false;
    line_ = 1;
    std::u16string text;
    std::string why;
    bool ok = DecodeRegFile(bytes, form_, text, why) || Fail(why);
    if (ok) {
        std::vector<Line> lines = LogicalLines(text);
        line_ = lines.empty() ? 1 : lines.front().number;
        std::u16string_view header = lines.empty() ? std::u16string_view() : Trim(lines.front().text);
        std::u16string_view expected = form_ == RegFileForm::Version5 ? kRegFileHeader5 : kRegFileHeader4;
        ok = header == expected ||
             Fail(form_ == RegFileForm::Version5
                      ? "a UTF-16 file must start with \"Windows Registry Editor Version 5.00\""
                      : "the file must start with \"REGEDIT4\" or \"Windows Registry Editor Version 5.00\"");
        for (size_t i = 1; ok && i < lines.size(); ++i)
            ok = ReadLine(lines[i]);
    }
    if (!ok) {
        error = error_;
        ops.clear();
    }
    return ok;
}

// Joins lines that end with a backslash (the continuation of hex lists) and
// numbers each joined line by its first physical line.
std::vector<RegFileReader::Line> RegFileReader::LogicalLines(std::u16string_view text)
{
    std::vector<Line> lines;
    bool continuing = false;
    size_t number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        std::u16string_view physical = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        ++number;
        std::u16string_view trimmed = Trim(physical);
        if (continuing)
            lines.back().text += trimmed;
        else
            lines.push_back(Line{number, std::u16string(trimmed)});
        continuing = !trimmed.empty() && trimmed.back() == u'\\' && trimmed.front() != u';' &&
                     lines.back().text.front() != u'[';
        if (continuing)
            lines.back().text.pop_back();
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool RegFileReader::ReadLine(const Line& line)
{
    line_ = line.number;
    std::u16string_view text = line.text;
    if (text.empty() || text.front() == u';')
        return true;
    if (text.front() == u'[')
        return ReadSection(text);
    if (text.front() == u'"' || text.front() == u'@')
        return ReadValue(text);
    return Fail("expected a [key], a value or a comment");
}

bool RegFileReader::ReadSection(std::u16string_view text)
{
    if (text.back() != u']')
        return Fail("a key line must end with ']'");
    text = text.substr(1, text.size() - 2);
    RegFileOp op;
    op.line = line_;
    if (!text.empty() && text.front() == u'-') {
        op.kind = RegFileOp::Kind::DeleteKey;
        text.remove_prefix(1);
    }
    size_t slash = text.find(u'\\');
    op.root = RootIdFromName(text.substr(0, slash));
    if (op.root == 0)
        return Fail("the key must start with a root key such as HKEY_CURRENT_USER");
    std::vector<std::u16string_view> names;
    std::u16string_view rest = slash == std::u16string_view::npos ? std::u16string_view() : text.substr(slash + 1);
    if ((slash != std::u16string_view::npos && rest.empty()) || !SplitKeyPath(rest, names))
        return Fail("bad key path (empty name, or a name over 255 characters)");
    if (names.size() > kMaxKeyDepth)
        return Fail("the key is nested more than 16 levels deep");
    if (op.kind == RegFileOp::Kind::DeleteKey && names.empty())
        return Fail("a root key cannot be deleted");
    op.path.assign(names.begin(), names.end());
    inKey_ = op.kind == RegFileOp::Kind::CreateKey;
    ops_->push_back(std::move(op));
    return true;
}

bool RegFileReader::ReadValue(std::u16string_view text)
{
    if (!inKey_)
        return Fail("a value must follow a [key] line");
    RegFileOp op;
    op.kind = RegFileOp::Kind::SetValue;
    op.line = line_;
    if (text.front() == u'@') {
        text.remove_prefix(1);
    } else if (!ReadQuoted(text, op.name)) {
        return false;
    } else if (op.name.size() > kMaxValueNameLength) {
        return Fail("a value name is over " + std::to_string(kMaxValueNameLength) + " characters");
    }
    text = Trim(text);
    if (text.empty() || text.front() != u'=')
        return Fail("expected '=' after the value name");
    text = Trim(text.substr(1));
    if (!ReadData(text, op))
        return false;
    ops_->push_back(std::move(op));
    return true;
}

// text starts at the opening quote; on success it is left after the closing one.
bool RegFileReader::ReadQuoted(std::u16string_view& text, std::u16string& out)
{
    for (size_t i = 1; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            text.remove_prefix(i + 1);
            return true;
        }
        if (c == u'\\') {
            if (i + 1 >= text.size() || (text[i + 1] != u'\\' && text[i + 1] != u'"'))
                return Fail("unknown escape in a quoted string (only \\\\ and \\\" are allowed)");
            c = text[++i];
        }
        out.push_back(c);
    }
    return Fail("missing closing quote");
}

bool RegFileReader::ReadData(std::u16string_view text, RegFileOp& op)
{
    if (text.starts_with(u"-")) {
        op.kind = RegFileOp::Kind::DeleteValue;
        return OnlyCommentLeft(text.substr(1)) || Fail("unexpected text after '-'");
    }
    if (text.starts_with(u"\"")) {
        std::u16string value;
        if (!ReadQuoted(text, value))
            return false;
        op.type = REG_SZ;
        for (char16_t unit : value)
            AppendUnit(op.data, unit);
        AppendUnit(op.data, u'\0');
        return OnlyCommentLeft(text) || Fail("unexpected text after the string");
    }
    if (text.starts_with(u"dword:")) {
        text.remove_prefix(6);
        size_t end = text.find(u';');
        uint32_t value = 0;
        if (!ParseHex(Trim(text.substr(0, end)), 8, value))
            return Fail("dword: takes 1 to 8 hex digits");
        op.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8)
            op.data.push_back(static_cast<uint8_t>(value >> shift));
        return true;
    }
    if (text.starts_with(u"hex"))
        return ReadHex(text.substr(3), op);
    return Fail("unknown value; expected a quoted string, dword:, hex: or hex(type):");
}

bool RegFileReader::ReadHex(std::u16string_view text, RegFileOp& op)
{
    op.type = REG_BINARY;
    if (text.starts_with(u"(")) {
        size_t close = text.find(u')');
        uint32_t type = 0;
        if (close == std::u16string_view::npos || !ParseHex(text.substr(1, close - 1), 8, type))
            return Fail("hex(type): takes the type in hex digits");
        op.type = type;
        text.remove_prefix(close + 1);
    }
    if (!text.starts_with(u":"))
        return Fail("expected ':' after hex");
    text = Trim(text.substr(1, text.find(u';') == std::u16string_view::npos ? std::u16string_view::npos
                                                                             : text.find(u';') - 1));
    std::vector<uint8_t> bytes;
    while (!text.empty()) {
        size_t comma = text.find(u',');
        uint32_t value = 0;
        if (!ParseHex(Trim(text.substr(0, comma)), 2, value))
            return Fail("a hex list holds bytes of 1 or 2 hex digits separated by commas");
        bytes.push_back(static_cast<uint8_t>(value));
        if (comma == std::u16string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        if (Trim(text).empty())
            return Fail("a hex list must not end with a comma");
    }
    if (form_ == RegFileForm::Regedit4 && IsTextType(op.type)) {
        for (uint8_t byte : bytes)
            AppendUnit(op.data, static_cast<char16_t>(byte));
    } else {
        op.data = std::move(bytes);
    }
    return true;
}

}  // namespace ce
