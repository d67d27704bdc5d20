// Registry files in the shapes people keep them in (a shell extension's
// registration, font substitutions, a program's settings...), each written
// once as 5.00 text and imported in every encoding such a file comes in;
// then exported and imported again. The registry is compared whole, through
// the API, with what each file asks for.
#include "registry_fixture.h"

#include "registry/reg_file.h"

#include <ce/crt.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using RegFileCorpusTest = RegistryTableTest;

const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// A string value as stored: its units and the NUL.
std::vector<uint8_t> Sz(std::u16string_view text)
{
    std::vector<uint8_t> bytes = Units(text);
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::vector<uint8_t> Dword(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// One line per value, and one per key that holds neither values nor
// subkeys (other keys show through the paths of what they hold).
std::string ValueLine(const std::string& path, const std::string& name, DWORD type, const std::vector<uint8_t>& data)
{
    std::string line = path + " | \"" + name + "\" | " + std::to_string(type) + " |";
    char hex[4];
    for (uint8_t byte : data) {
        std::snprintf(hex, sizeof(hex), " %02x", byte);
        line += hex;
    }
    return line;
}

void DumpKey(HKEY key, const std::string& path, std::vector<std::string>& lines)
{
    WCHAR name[16384];
    size_t before = lines.size();
    for (DWORD index = 0;; ++index) {
        DWORD size = std::size(name);
        if (RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        DWORD type = 0;
        std::vector<uint8_t> data = RegistryTest::Read(key, name, &type);
        lines.push_back(ValueLine(path, ce::ToUtf8(name), type, data));
    }
    for (DWORD index = 0;; ++index) {
        DWORD size = std::size(name);
        if (RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        ASSERT_EQ(RegOpenKeyExW(key, name, 0, KEY_READ, &child), ERROR_SUCCESS);
        DumpKey(child, path + "\\" + ce::ToUtf8(name), lines);
        RegCloseKey(child);
    }
    if (lines.size() == before && path.find('\\') != std::string::npos)
        lines.push_back(path);
}

std::vector<std::string> DumpRegistry()
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(kRoots); ++i)
        DumpKey(kRoots[i], kRootNames[i], lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void WipeRegistry()
{
    WCHAR name[16384];
    for (HKEY root : kRoots) {
        DWORD size = std::size(name);
        while (RegEnumKeyExW(root, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            ASSERT_EQ(RegDeleteKeyW(root, name), ERROR_SUCCESS);
            size = std::size(name);
        }
        size = std::size(name);
        while (RegEnumValueW(root, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            ASSERT_EQ(RegDeleteValueW(root, name), ERROR_SUCCESS);
            size = std::size(name);
        }
    }
}

// What a file leaves in the registry. A row without a name is a key that
// stays empty.
struct Held {
    const char* key;
    const char* name;
    DWORD type;
    std::vector<uint8_t> data;
};

std::vector<std::string> Lines(const std::vector<Held>& rows)
{
    std::vector<std::string> lines;
    for (const Held& row : rows)
        lines.push_back(row.name ? ValueLine(row.key, row.name, row.type, row.data) : row.key);
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Shape {
    const char* name;
    const char* source;  // 5.00 text, UTF-8, LF line ends
    bool latin1;         // holds only Latin-1: it has 8-bit and REGEDIT4 twins
    std::vector<Held> held;
};

const char kGuid[] = "{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}";

const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"shell extension",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "; a context-menu handler and its class\n"
         "[HKEY_CLASSES_ROOT\\CLSID\\{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}]\n"
         "@=\"Kelvastra Menu\"\n"
         "\n"
         "[HKEY_CLASSES_ROOT\\CLSID\\{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}\\InprocServer32]\n"
         "@=\"\\\\windows\\\\kmenu.dll\"\n"
         "\"ThreadingModel\"=\"Apartment\"\n"
         "\n"
         "[HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\KelvastraMenu]\n"
         "@=\"{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}\"\n",
         true,
         {
             {"HKEY_CLASSES_ROOT\\CLSID\\{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}", "", REG_SZ, Sz(u"Kelvastra Menu")},
             {"HKEY_CLASSES_ROOT\\CLSID\\{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}\\InprocServer32", "", REG_SZ,
              Sz(u"\\windows\\kmenu.dll")},
             {"HKEY_CLASSES_ROOT\\CLSID\\{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}\\InprocServer32", "ThreadingModel",
              REG_SZ, Sz(u"Apartment")},
             {"HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\KelvastraMenu", "", REG_SZ, Sz(u"{6B2E1A40-3C5D-4E7F-9A1B-2C3D4E5F6071}")},
         }},
        {"font substitutions",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\n"
         "\"Arial\"=\"Tahoma\"\n"
         "\"Courier New,0\"=\"Courier New,238\"\n"
         "\"ＭＳ ゴシック\"=\"MS Gothic\"\n"
         "\"Helv\"=\"Tahoma\"\n"
         "\"Helv\"=\"MS Sans Serif\"\n"
         "\"Emoji 😀\"=\"Segoe UI Emoji\"\n",
         false,
         {
             {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "Arial", REG_SZ,
              Sz(u"Tahoma")},
             {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "Courier New,0",
              REG_SZ, Sz(u"Courier New,238")},
             {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "ＭＳ ゴシック",
              REG_SZ, Sz(u"MS Gothic")},
             {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "Helv", REG_SZ,
              Sz(u"MS Sans Serif")},
             {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "Emoji 😀",
              REG_SZ, Sz(u"Segoe UI Emoji")},
         }},
        {"program settings",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "; Notes, as its setup writes it\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes]\n"
         "\"Title\"=\"say \\\"hi\\\"\"\n"
         "\"Recent\"=\"\"\n"
         "\"Font size\"=dword:0000000c\n"
         "\"Owner\"=\"Zoë Müller\"\n"
         "\n"
         "\"Window\"=hex:10,00,20,00,f0,00,40,01\n"
         "\"Old\"=\"to go\"\n"
         "\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes\\Cache]\n"
         "\"Size\"=dword:400\n"
         "\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes]\n"
         "\"Old\"=-\n"
         "\"Saved\"=hex(b):00,e0,5b,64,98,01,00,\\\n"
         "  00\n"
         "\n"
         "[-HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes\\Cache]\n",
         true,
         {
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Title", REG_SZ, Sz(u"say \"hi\"")},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Recent", REG_SZ, Sz(u"")},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Font size", REG_DWORD, Dword(12)},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Owner", REG_SZ, Sz(u"Zo\u00eb M\u00fcller")},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Window", REG_BINARY, {0x10, 0, 0x20, 0, 0xF0, 0, 0x40, 1}},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Notes", "Saved", REG_QWORD, {0, 0xE0, 0x5B, 0x64, 0x98, 1, 0, 0}},
         }},
        {"expandable and multiple strings",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Kelvastra\\Paths]\n"
         "\"Home\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,\\\n"
         "  45,00,25,00,00,00\n"
         "\"Search\"=hex(7):5c,00,77,00,69,00,6e,00,64,00,6f,00,77,00,73,00,00,00,e9,00,\\ \t\n"
         "\t61,00,00,00,00,00\n"
         "\"Empty list\"=hex(7):00,00\n",
         true,
         {
             {"HKEY_LOCAL_MACHINE\\Software\\Kelvastra\\Paths", "Home", REG_EXPAND_SZ, Sz(u"%USERPROFILE%")},
             {"HKEY_LOCAL_MACHINE\\Software\\Kelvastra\\Paths", "Search", REG_MULTI_SZ,
              Units(std::u16string_view(u"\\windows\0\u00e9a\0\0", 13))},
             {"HKEY_LOCAL_MACHINE\\Software\\Kelvastra\\Paths", "Empty list", REG_MULTI_SZ, {0, 0}},
         }},
        {"every type and odd names",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Types]\n"
         "\"Nothing\"=hex(0):\n"
         "\"Tag\"=hex(0):01,02\n"
         "\"Little\"=hex(4):78,56,34,12\n"
         "\"Big\"=hex(5):12,34,56,78\n"
         "@=\"the default\"\n"
         "\"@\"=\"a value named at\"\n"
         "\"C:\\\\Temp\\\\log.txt\"=dword:00000001\n"
         "\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Types\\Empty]\n",
         true,
         {
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "Nothing", REG_NONE, {}},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "Tag", REG_NONE, {1, 2}},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "Little", REG_DWORD, Dword(0x12345678)},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "Big", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "", REG_SZ, Sz(u"the default")},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "@", REG_SZ, Sz(u"a value named at")},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types", "C:\\Temp\\log.txt", REG_DWORD, Dword(1)},
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Types\\Empty", nullptr, 0, {}},
         }},
        {"key deleted and created again",
         "Windows Registry Editor Version 5.00\n"
         "\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Session]\n"
         "\"Stale\"=dword:1\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Session\\Child]\n"
         "[-HKEY_CURRENT_USER\\Software\\Kelvastra\\Session]\n"
         "[HKEY_CURRENT_USER\\Software\\Kelvastra\\Session]\n"
         "\"Fresh\"=dword:2\n",
         true,
         {
             {"HKEY_CURRENT_USER\\Software\\Kelvastra\\Session", "Fresh", REG_DWORD, Dword(2)},
         }},
    };
    return shapes;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The line written so far goes on: it ends with a backslash before blanks.
bool Continues(std::u16string_view written)
{
    std::u16string_view line = written.substr(written.rfind(u'\n') + 1);
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r'))
        line.remove_suffix(1);
    return !line.empty() && line.back() == u'\\';
}

// The REGEDIT4 twin of a 5.00 text: its header, and the text of hex(2) and
// hex(7) lists as 8-bit characters. Of each UTF-16LE pair the low byte
// stays; the high byte (00 in these sources) goes with its comma, or with
// the comma before it at the end of a list.
std::u16string Regedit4Twin(std::u16string_view text)
{
    std::u16string out = u"REGEDIT4";
    text.remove_prefix(text.find(u'\n'));
    bool inText = false;
    size_t index = 0;
    for (size_t i = 0; i < text.size();) {
        std::u16string_view rest = text.substr(i);
        if (!inText && (rest.starts_with(u"hex(2):") || rest.starts_with(u"hex(7):"))) {
            out += rest.substr(0, 7);
            i += 7;
            inText = true;
            index = 0;
        } else if (inText && IsHexDigit(text[i])) {
            if (index++ % 2 == 0) {
                out += rest.substr(0, 2);
            } else {
                EXPECT_EQ(rest.substr(0, 2), u"00") << "a source's hex(2) or hex(7) text is Latin-1";
                if (rest.size() > 2 && rest[2] == u',')
                    ++i;
                else if (out.back() == u',')
                    out.pop_back();
            }
            i += 2;
        } else {
            if (text[i] == u'\n' && !Continues(out))
                inText = false;
            out += text[i++];
        }
    }
    return out;
}

enum class Encoding { Utf16, Utf8WithMark, Utf8, Windows1252, Regedit4 };

const char* EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16:
        return "UTF-16LE with a byte-order mark, CR LF";
    case Encoding::Utf8WithMark:
        return "UTF-8 with a byte-order mark, CR LF";
    case Encoding::Utf8:
        return "UTF-8, LF";
    case Encoding::Windows1252:
        return "8-bit Windows-1252, CR LF";
    case Encoding::Regedit4:
        return "REGEDIT4, CR LF";
    }
    return "?";
}

std::u16string WithCrLf(std::u16string_view text)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

std::string Latin1Bytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        EXPECT_LT(unit, 0x100) << "a Latin-1 shape";
        bytes.push_back(static_cast<char>(unit));
    }
    return bytes;
}

std::string Encode(const Shape& shape, Encoding encoding)
{
    const std::u16string text = ce::FromUtf8(shape.source);
    switch (encoding) {
    case Encoding::Utf16: {
        std::string bytes = "\xFF\xFE";
        for (uint8_t byte : Units(WithCrLf(text)))
            bytes.push_back(static_cast<char>(byte));
        return bytes;
    }
    case Encoding::Utf8WithMark:
        return "\xEF\xBB\xBF" + ce::ToUtf8(WithCrLf(text));
    case Encoding::Utf8:
        return shape.source;
    case Encoding::Windows1252:
        return Latin1Bytes(WithCrLf(text));
    case Encoding::Regedit4:
        return Latin1Bytes(WithCrLf(Regedit4Twin(text)));
    }
    return {};
}

std::vector<Encoding> EncodingsOf(const Shape& shape)
{
    if (shape.latin1)
        return {Encoding::Utf16, Encoding::Utf8WithMark, Encoding::Utf8, Encoding::Windows1252, Encoding::Regedit4};
    return {Encoding::Utf16, Encoding::Utf8WithMark, Encoding::Utf8};
}

TEST_P(RegFileCorpusTest, EveryShapeImportsInEveryEncodingAndRoundTrips)
{
    for (const Shape& shape : Shapes()) {
        const std::vector<std::string> expected = Lines(shape.held);
        for (Encoding encoding : EncodingsOf(shape)) {
            const std::string where = std::string(shape.name) + " in " + EncodingName(encoding);
            WipeRegistry();
            std::string error;
            ASSERT_EQ(ce::ImportRegText(Encode(shape, encoding), error), ERROR_SUCCESS) << where << ": " << error;
            EXPECT_EQ(DumpRegistry(), expected) << where;

            std::vector<ce::RegFileForm> forms = {ce::RegFileForm::Version5};
            if (shape.latin1)
                forms.push_back(ce::RegFileForm::Regedit4);
            for (ce::RegFileForm form : forms) {
                const std::string trip =
                    where + ", exported as " + (form == ce::RegFileForm::Version5 ? "5.00" : "REGEDIT4");
                std::string exported;
                ASSERT_EQ(ce::ExportRegText(u"", form, exported, error), ERROR_SUCCESS) << trip << ": " << error;
                WipeRegistry();
                ASSERT_EQ(ce::ImportRegText(exported, error), ERROR_SUCCESS) << trip << ": " << error;
                EXPECT_EQ(DumpRegistry(), expected) << trip << ": export then import changed the registry";
            }
        }
    }
}

// How the bytes of 8-bit files become text: a 5.00 file is UTF-8 when all
// of it is valid UTF-8 and Windows-1252 otherwise; a REGEDIT4 file is
// Latin-1, whatever its bytes look like.
TEST_P(RegFileCorpusTest, EightBitFilesReadAsTheRegistryEditorReadsThem)
{
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\T]\r\n";
    const std::string v4 = "REGEDIT4\r\n[HKEY_CURRENT_USER\\T]\r\n";
    struct Row {
        const char* name;
        std::string file;
        DWORD type;
        std::vector<uint8_t> data;  // of "S"
    };
    const Row rows[] = {
        {"UTF-8, two bytes", v5 + "\"S\"=\"caf\xC3\xA9\"\r\n", REG_SZ, Sz(u"caf\u00e9")},
        {"UTF-8, three bytes, with a mark", "\xEF\xBB\xBF" + v5 + "\"S\"=\"\xE2\x82\xAC 5\"\r\n", REG_SZ, Sz(u"\u20ac 5")},
        {"UTF-8, four bytes", v5 + "\"S\"=\"\xF0\x9F\x99\x82\"\r\n", REG_SZ, Sz(u"\U0001F642")},
        {"LF line ends", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\T]\n\"S\"=dword:2\n", REG_DWORD,
         Dword(2)},
        {"hex(2) text of a 5.00 file is UTF-16", v5 + "\"S\"=hex(2):41,00,00,00\r\n", REG_EXPAND_SZ, Sz(u"A")},
        {"Windows-1252 letters", v5 + "\"S\"=\"caf\xE9 \x80 \x99 \x9F \x8A\"\r\n", REG_SZ,
         Sz(u"caf\u00e9 \u20ac \u2122 \u0178 \u0160")},
        {"Windows-1252 bytes it leaves undefined", v5 + "\"S\"=\"\x81\x8D\x8F\x90\x9D\"\r\n", REG_SZ,
         Sz(u"\u0081\u008D\u008F\u0090\u009D")},
        {"one bad byte makes the whole file Windows-1252", v5 + "\"S\"=\"\xC3\xA9\"\r\n\"B\"=\"\xE9\"\r\n", REG_SZ,
         Sz(u"\u00c3\u00a9")},
        {"an overlong form is not UTF-8", v5 + "\"S\"=\"\xC0\xAF\"\r\n", REG_SZ, Sz(u"\u00c0\u00af")},
        {"an encoded surrogate is not UTF-8", v5 + "\"S\"=\"\xED\xA0\x80\"\r\n", REG_SZ, Sz(u"\u00ed\u00a0\u20ac")},
        {"a cut sequence is not UTF-8", v5 + "\"S\"=\"\xE2\x82\"\r\n", REG_SZ, Sz(u"\u00e2\u201a")},
        {"REGEDIT4 is Latin-1", v4 + "\"S\"=\"\x80\xE9\"\r\n", REG_SZ, Sz(u"\u0080\u00e9")},
        {"REGEDIT4 is Latin-1 even where UTF-8 would fit", v4 + "\"S\"=\"\xC3\xA9\"\r\n", REG_SZ,
         Sz(u"\u00c3\u00a9")},
        {"REGEDIT4 hex(2) text is 8-bit", v4 + "\"S\"=hex(2):41,e9,00\r\n", REG_EXPAND_SZ, Sz(u"A\u00e9")},
    };
    for (const Row& row : rows) {
        WipeRegistry();
        std::string error;
        ASSERT_EQ(ce::ImportRegText(row.file, error), ERROR_SUCCESS) << row.name << ": " << error;
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_READ, &key), ERROR_SUCCESS) << row.name;
        DWORD type = 0;
        EXPECT_EQ(Read(key, u"S", &type), row.data) << row.name;
        EXPECT_EQ(type, row.type) << row.name;
        RegCloseKey(key);
    }
}

// A long 8-bit file with one bad line near its end imports nothing: it is
// read whole before anything is written, and written in one transaction.
TEST_P(RegFileCorpusTest, ABadLineLateInALongEightBitFileImportsNothing)
{
    std::string file = "Windows Registry Editor Version 5.00\n\n";
    const int keys = 2000;
    for (int i = 0; i < keys; ++i)
        file += "[HKEY_CURRENT_USER\\Imported\\K\xC3\xA9y " + std::to_string(i) + "]\n\"V\"=dword:" +
                std::to_string(i) + "\n\n";
    const size_t badLine = 2 + 3 * keys + 1;
    std::string error;
    EXPECT_EQ(ce::ImportRegText(file + "\"W\"=dword:nope\n", error), ERROR_INVALID_DATA);
    EXPECT_EQ(error.rfind("line " + std::to_string(badLine) + ":", 0), 0u) << error;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Imported", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "nothing of the file is imported";

    ASSERT_EQ(ce::ImportRegText(file + "\"W\"=dword:1\n", error), ERROR_SUCCESS) << error;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Imported\\K\u00e9y 1999", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the same file with the line mended imports whole";
    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(key, nullptr, u"W", &value), S_OK);
    RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(, RegFileCorpusTest, ::testing::ValuesIn(kReadCaches), ReadCacheName);

}  // namespace
