#include "registry/reg_file_writer.h"

#include "registry/key_name.h"
#include "registry/reg_file_encoding.h"

#include <ce/crt.h>

#include <ce/errors.h>
#include <ce/registry.h>

#include <algorithm>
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

// How a refusal names a key, or a value of it.
std::string Named(const std::u16string& key, const std::u16string* value)
{
    std::string name = "[" + ToUtf8(key) + "]";
    if (value)
        name = (value->empty() ? std::string("@") : "\"" + ToUtf8(*value) + "\"") + " of " + name;
    return name;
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
        CheckLatin1(fullPath, fullPath, nullptr);
        text_ += u"[" + fullPath + u"]";
        text_ += kNewLine;
        for (const Value& value : values)
            WriteValue(fullPath, value);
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

void RegFileWriter::CheckLatin1(std::u16string_view text, const std::u16string& key, const Value* value)
{
    if (form_ != RegFileForm::Regedit4 || !error_.empty() ||
        std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0xFF; }))
        return;
    error_ = Named(key, value ? &value->name : nullptr) + " holds text beyond Latin-1";
}

void RegFileWriter::WriteValue(const std::u16string& key, const Value& value)
{
    CheckLatin1(value.name, key, &value);
    std::u16string line = value.name.empty() ? u"@" : Quoted(value.name);
    line += u"=";
    std::u16string text;
    if (AsString(value, text)) {
        CheckLatin1(text, key, &value);
        text_ += line + Quoted(text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        text_ += line + u"dword:" + Hex(number, "%08x");
    } else {
        WriteHex(key, value, line);
        return;
    }
    text_ += kNewLine;
}

void RegFileWriter::WriteHex(const std::u16string& key, const Value& value, std::u16string line)
{
    line += value.type == REG_BINARY ? u"hex:" : u"hex(" + Hex(value.type, "%x") + u"):";
    std::vector<uint8_t> bytes = value.data;
    if (form_ == RegFileForm::Regedit4 && IsTextType(value.type)) {
        std::u16string text;
        for (size_t i = 0; i + 1 < value.data.size(); i += 2)
            text.push_back(static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8));
        CheckLatin1(text, key, &value);
        if (value.data.size() % 2 != 0 && error_.empty())
            error_ = Named(key, &value.name) + " is text of an odd number of bytes";
        bytes.assign(text.begin(), text.end());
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
    bytes.clear();
    if (!error_.empty()) {
        error = "cannot write REGEDIT4: " + error_ + "; write the 5.00 form instead";
        return ERROR_INVALID_DATA;
    }
    std::u16string all(form_ == RegFileForm::Version5 ? kRegFileHeader5 : kRegFileHeader4);
    all += kNewLine;
    all += kNewLine;
    all += text_;
    bytes = EncodeRegFile(all, form_);
    return ERROR_SUCCESS;
}

}  // namespace ce
