#include "registry/reg_file_encoding.h"

#include <ce/crt.h>

#include <algorithm>
#include <cstdint>

namespace ce {

namespace {

constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1
// code points, as the platform's conversion maps them.
constexpr char16_t kWindows1252From0x80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u16string FromUtf16Le(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
}

std::u16string FromLatin1(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return text;
}

std::u16string FromWindows1252(std::string_view bytes)
{
    std::u16string text = FromLatin1(bytes);
    for (char16_t& unit : text) {
        if (unit >= 0x80 && unit < 0xA0)
            unit = kWindows1252From0x80[unit - 0x80];
    }
    return text;
}

// The conversion turns every ill-formed sequence into U+FFFD, whose own
// encoding is well-formed: the bytes come back unchanged exactly when they
// were valid UTF-8.
bool DecodeUtf8(std::string_view bytes, std::u16string& text)
{
    text = FromUtf8(bytes);
    return ToUtf8(text) == bytes;
}

// The first line, without its line end and blanks, is the 5.00 header.
bool HasHeader5(std::string_view bytes)
{
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line.size() == kRegFileHeader5.size() &&
           std::equal(line.begin(), line.end(), kRegFileHeader5.begin(),
                      [](char c, char16_t unit) { return static_cast<char16_t>(c) == unit; });
}

}  // namespace

bool DecodeRegFile(std::string_view bytes, RegFileForm& form, std::u16string& text, std::string& error)
{
    if (bytes.starts_with(kUtf16Bom)) {
        form = RegFileForm::Version5;
        bytes.remove_prefix(kUtf16Bom.size());
        if (bytes.size() % 2 != 0) {
            error = "a UTF-16 file has an odd number of bytes";
            return false;
        }
        text = FromUtf16Le(bytes);
        return true;
    }
    const bool utf8Bom = bytes.starts_with(kUtf8Bom);
    if (utf8Bom)
        bytes.remove_prefix(kUtf8Bom.size());
    if (HasHeader5(bytes)) {
        form = RegFileForm::Version5;
        if (!DecodeUtf8(bytes, text))
            text = FromWindows1252(bytes);
        return true;
    }
    // A REGEDIT4 file is read byte for byte; a mark that declares UTF-8
    // contradicts that reading, so such a file is refused rather than guessed.
    if (utf8Bom) {
        error = "a file with a UTF-8 byte-order mark must start with \"Windows Registry Editor Version 5.00\"";
        return false;
    }
    form = RegFileForm::Regedit4;
    text = FromLatin1(bytes);
    return true;
}

std::string EncodeRegFile(std::u16string_view text, RegFileForm form)
{
    std::string bytes;
    if (form == RegFileForm::Regedit4) {
        bytes.reserve(text.size());
        for (char16_t unit : text)
            bytes.push_back(static_cast<char>(unit));
        return bytes;
    }
    bytes.reserve(kUtf16Bom.size() + text.size() * 2);
    bytes = kUtf16Bom;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

}  // namespace ce
