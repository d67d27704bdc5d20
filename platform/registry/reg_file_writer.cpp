#include "registry/reg_file_writer.h"

#include "registry/key_name.h"

#include <ce/errors.h>
#include <ce/registry.h>

#include <cstdio>

namespace ce {

namespace {

constexpr std::u16string_view kNewLine = u"\r\n";
// Hex lists wrap before this column, continuing with a backslash.
constexpr size_t kHexLineWidth = 77;

std::u16string Quoted(std::u16string_view text)
{
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"')
            out.push_back(u'\\');
        out.push_back(c);
    }
    out.push_back(u'"');
    return out;
}

std::u16string Hex(uint32_t value, const char* format)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

LONG RegFileWriter::ReadKey(int64_t id, std::vector<Value>& values, std::vector<std::u16string>& children)
{
    HiveQuery row;
    LONG error = ERROR_SUCCESS;
    for (DWORD index = 0; (error = store_.ValueAt(id, index, row)) == ERROR_SUCCESS; ++index) {
        auto data = row.Blob(2);
        values.push_back(Value{std::u16string(row.Text(0)), static_cast<DWORD>(row.Int(1)),
                               std::vector<uint8_t>(data.begin(), data.end())});
    }
    if (error != ERROR_NO_MORE_ITEMS)
        return error;
    for (DWORD index = 0; (error = store_.ChildAt(id, index, row)) == ERROR_SUCCESS; ++index)
        children.emplace_back(row.Text(0));
    return error == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : error;
}

LONG RegFileWriter::WriteTree(int64_t id, const std::u16string& fullPath, bool isRoot)
{
    std::vector<Value> values;
    std::vector<std::u16string> children;
    if (LONG error = ReadKey(id, values, children))
        return error;
    if (!isRoot || !values.empty()) {
        text_ += u"[" + fullPath + u"]";
        text_ += kNewLine;
        for (const Value& value : values)
            WriteValue(value);
        text_ += kNewLine;
    }
    for (const std::u16string& child : children) {
        int64_t childId = 0;
        if (LONG error = store_.OpenPath(id, {child}, childId))
            return error;
        if (LONG error = WriteTree(childId, fullPath + u"\\" + child, false))
            return error;
    }
    return ERROR_SUCCESS;
}

// A string is written quoted only when reading it back gives the same bytes:
// whole units, one NUL at the end and nowhere else, no line breaks.
bool RegFileWriter::AsString(const Value& value, std::u16string& text)
{
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0)
        return false;
    for (size_t i = 0; i + 2 < value.data.size(); i += 2) {
        auto unit = static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8);
        if (unit == 0 || unit == u'\r' || unit == u'\n')
            return false;
        text.push_back(unit);
    }
    return value.data[value.data.size() - 2] == 0 && value.data.back() == 0;
}

void RegFileWriter::WriteValue(const Value& value)
{
    std::u16string line = value.name.empty() ? u"@" : Quoted(value.name);
    line += u"=";
    std::u16string text;
    if (AsString(value, text)) {
        text_ += line + Quoted(text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        text_ += line + u"dword:" + Hex(number, "%08x");
    } else {
        WriteHex(value, line);
        return;
    }
    text_ += kNewLine;
}

void RegFileWriter::WriteHex(const Value& value, std::u16string line)
{
    line += value.type == REG_BINARY ? u"hex:" : u"hex(" + Hex(value.type, "%x") + u"):";
    std::vector<uint8_t> bytes = value.data;
    if (form_ == RegFileForm::Regedit4 && IsTextType(value.type)) {
        bytes.clear();
        for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
            if (value.data[i + 1] != 0)
                error_ = "\"" + std::string(value.name.begin(), value.name.end()) + "\" holds text beyond Latin-1";
            bytes.push_back(value.data[i]);
        }
        if (value.data.size() % 2 != 0)
            error_ = "a text value has an odd number of bytes";
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        bool last = i + 1 == bytes.size();
        if (line.size() + (last ? 2 : 3) > kHexLineWidth) {
            text_ += line + u"\\";
            text_ += kNewLine;
            line = u"  ";
        }
        line += Hex(bytes[i], "%02x");
        if (!last)
            line += u",";
    }
    text_ += line;
    text_ += kNewLine;
}

LONG RegFileWriter::Finish(std::string& bytes, std::string& error)
{
    std::u16string all(form_ == RegFileForm::Version5 ? kRegFileHeader5 : kRegFileHeader4);
    all += kNewLine;
    all += kNewLine;
    all += text_;
    bytes.clear();
    if (form_ == RegFileForm::Version5) {
        bytes = "\xFF\xFE";
        for (char16_t unit : all) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return ERROR_SUCCESS;
    }
    for (char16_t unit : all) {
        if (unit > 0xFF && error_.empty())
            error_ = "a name or string holds text beyond Latin-1";
        bytes.push_back(static_cast<char>(unit));
    }
    if (!error_.empty()) {
        error = "cannot write REGEDIT4: " + error_ + "; export the 5.00 form instead";
        bytes.clear();
        return ERROR_INVALID_DATA;
    }
    return ERROR_SUCCESS;
}

}  // namespace ce
