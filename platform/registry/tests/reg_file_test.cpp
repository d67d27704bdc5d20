/*
 * Tests the .reg text import and export in ce::ImportRegText and ce::ExportRegText, and the C
 * entry points CeRegImportFile and CeRegExportFile, against the fixture's registry. Import tests
 * feed REGEDIT4 text and UTF-16 5.00 text, then check each value's type and exact bytes through
 * ExpectValues. Export tests compare exact output bytes, check that two exports match, and check
 * that importing an export and exporting again changes nothing. Refusal tests require that a bad
 * file imports nothing and reports its line, and that a REGEDIT4 export refuses text beyond
 * Latin-1 and names the value. Every test runs once per entry of kReadCaches.
 */
#include "registry_fixture.h"

#include "registry/reg_file.h"

#include <ce/cedev.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using RegFileTest = RegistryTableTest;

std::string Utf16File(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// One value to check under HKEY_CURRENT_USER. An empty name means the default value, and data
// holds the exact stored bytes, terminators included.
struct Expected {
    const char16_t* key;
    const char16_t* name;
    DWORD type;
    std::vector<uint8_t> data;
};

// A failed open stops the remaining rows, because ASSERT returns from this helper, but the calling
// test keeps running. The where label names the key and value in each failure.
void ExpectValues(const std::vector<Expected>& rows)
{
    for (const Expected& row : rows) {
        const std::string where = Narrow(row.key) + " / " + Narrow(row.name);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, row.key, 0, 0, &key), ERROR_SUCCESS) << where;
        DWORD type = 0;
        LONG error = 0;
        std::vector<uint8_t> data = RegistryTest::Read(key, row.name, &type, &error);
        EXPECT_EQ(error, ERROR_SUCCESS) << where;
        EXPECT_EQ(type, row.type) << where;
        EXPECT_EQ(data, row.data) << where;
        RegCloseKey(key);
    }
}

// Covers in one file: comments, a one-digit dword, the default value @, escaped backslash and
// quote, a hex list continued with upper-case digits, hex(2), hex(7), hex(b) and hex(0), 8-bit
// bytes in a name and its data, and a value set and then deleted with =-. It also has a valueless
// key spelt with HKCU and a key deleted with [-...] after a subkey was made under it.
const char kRegedit4[] =
    "REGEDIT4\r\n"
    "\r\n"
    "; settings of the tab strip\r\n"
    "[HKEY_CURRENT_USER\\ControlPanel\\Vantoro]\r\n"
    "\"TabSize\"=dword:00000002\r\n"
    "\"Short\"=dword:7 ; one digit is enough\r\n"
    "@=\"default\"\r\n"
    "\"Path\"=\"\\\\program files\\\\say \\\"hi\\\"\"\r\n"
    "\"Blob\"=hex:00,01,\\\r\n"
    "  fe,FF\r\n"
    "\"Expand\"=hex(2):25,77,69,6e,25,00\r\n"
    "\"Multi\"=hex(7):61,00,62,00,00\r\n"
    "\"Q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    "\"None\"=hex(0):\r\n"
    "\"Caf\xe9\"=\"\xe9t\xe9\"\r\n"
    "\"Gone\"=\"x\"\r\n"
    "\"Gone\"=-\r\n"
    "\r\n"
    "[HKCU\\ControlPanel\\Vantoro\\Items\\0\\Data]\r\n"
    "[HKEY_CURRENT_USER\\Old\\Tree]\r\n"
    "\"V\"=dword:1\r\n"
    "[-HKEY_CURRENT_USER\\Old]\r\n";

// String data is expected with its terminating NUL. The view of u"default" is 8 units, 7 letters
// plus the NUL, and the multi string "a\0b\0" is 5 units, ending in two NULs. In this 8-bit form
// each hex(2) and hex(7) byte becomes one UTF-16 unit, so 25,77,69,6e,25,00 reads as "%win%" plus
// NUL. The 0xE9 byte is expected to read as U+00E9.
TEST_P(RegFileTest, ImportsRegedit4)
{
    std::string error;
    ASSERT_EQ(ce::ImportRegText(kRegedit4, error), ERROR_SUCCESS) << error;
    const char16_t* key = u"ControlPanel\\Vantoro";
    ExpectValues({
        {key, u"TabSize", REG_DWORD, {2, 0, 0, 0}},
        {key, u"Short", REG_DWORD, {7, 0, 0, 0}},
        {key, u"", REG_SZ, Units(std::u16string_view(u"default", 8))},
        {key, u"Path", REG_SZ, Units(std::u16string_view(u"\\program files\\say \"hi\"", 24))},
        {key, u"Blob", REG_BINARY, {0, 1, 0xFE, 0xFF}},
        {key, u"Expand", REG_EXPAND_SZ, Units(std::u16string_view(u"%win%", 6))},
        {key, u"Multi", REG_MULTI_SZ, Units(std::u16string_view(u"a\0b\0", 5))},
        {key, u"Q", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {key, u"None", REG_NONE, {}},
        {key, u"Caf\u00e9", REG_SZ, Units(std::u16string_view(u"\u00e9t\u00e9", 4))},
    });
    // An empty section still creates its key, even though no value follows it.
    HKEY probe = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro\\Items\\0\\Data", 0, 0, &probe), ERROR_SUCCESS);
    RegCloseKey(probe);
    // Old\Tree and its value were created earlier in the same file, so this shows that lines apply
    // in file order and that [-...] removes the whole subtree.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Old", 0, 0, &probe), ERROR_FILE_NOT_FOUND);
    HKEY vantoro = Create(u"ControlPanel\\Vantoro");
    LONG gone = 0;
    // The later "Gone"=- line must remove the value set on the line before it.
    Read(vantoro, u"Gone", nullptr, &gone);
    EXPECT_EQ(gone, ERROR_FILE_NOT_FOUND);
    RegCloseKey(vantoro);
}

// In the 5.00 form hex bytes are kept as they are. Here hex(2) 25,00,41,00,25,00,00,00 is already
// UTF-16 "%A%" plus NUL, 4 units. hex(1) with an odd count of 3 bytes is stored as REG_SZ exactly
// as 61 00 62, with no padding or terminator added.
TEST_P(RegFileTest, ImportsVersion5Utf16)
{
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\\u0416\u0443\u043a]\r\n"
        u"\"\u03a9\"=\"\u20ac 5\"\r\n"
        u"\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        u"\"Odd\"=hex(1):61,00,62\r\n";
    std::string error;
    ASSERT_EQ(ce::ImportRegText(Utf16File(text), error), ERROR_SUCCESS) << error;
    ExpectValues({
        {u"\u0416\u0443\u043a", u"\u03a9", REG_SZ, Units(std::u16string_view(u"\u20ac 5", 4))},
        {u"\u0416\u0443\u043a", u"Expand", REG_EXPAND_SZ, Units(std::u16string_view(u"%A%", 4))},
        {u"\u0416\u0443\u043a", u"Odd", REG_SZ, {0x61, 0, 0x62}},
    });
}

// Writes values that are awkward in text form: a key with a class string, a REG_SZ of two units
// with no NUL, a multi string, a string holding CR LF, and 100 binary bytes that need several
// continuation lines (i*7 wraps past 255). It adds a 2-byte REG_DWORD, a dataless REG_NONE whose
// name holds a quote and a backslash, and a default value "d" plus NUL, 4 bytes. Software\b is
// created before Software\A.
void Populate()
{
    HKEY key = nullptr;
    WCHAR cls[] = u"Cls";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro\\Items\\1", 0, cls, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char16_t name[] = u"Clock";
    const char16_t unterminated[] = {u'a', u'b'};
    const char16_t multi[] = u"x\0y\0";
    const char16_t lineBreak[] = u"two\r\nlines";
    std::vector<uint8_t> big(100);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    const DWORD color = 0x00FF8000;
    const BYTE two[2] = {9, 9};
    RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name));
    RegSetValueExW(key, u"Color", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&color), 4);
    RegSetValueExW(key, u"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), sizeof(unterminated));
    RegSetValueExW(key, u"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof(multi));
    RegSetValueExW(key, u"Lines", 0, REG_SZ, reinterpret_cast<const BYTE*>(lineBreak), sizeof(lineBreak));
    RegSetValueExW(key, u"Big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size()));
    RegSetValueExW(key, u"Two", 0, REG_DWORD, two, 2);
    RegSetValueExW(key, u"Say \"\\\"", 0, REG_NONE, nullptr, 0);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(u"d"), 4);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\b", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\A", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_P(RegFileTest, ExportIsStableAndRoundTrips)
{
    Populate();
    // Both forms must pass, because each writes strings and names differently.
    for (ce::RegFileForm form : {ce::RegFileForm::Version5, ce::RegFileForm::Regedit4}) {
        const char* formName = form == ce::RegFileForm::Version5 ? "5.00" : "REGEDIT4";
        std::string first, second, error;
        ASSERT_EQ(ce::ExportRegText(u"", form, first, error), ERROR_SUCCESS) << formName << error;
        ASSERT_EQ(ce::ExportRegText(u"", form, second, error), ERROR_SUCCESS) << formName << error;
        EXPECT_EQ(first, second) << formName << ": two exports differ";

        // Wipe, import the export, export again: the same bytes.
        ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel"), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software"), ERROR_SUCCESS);
        ASSERT_EQ(ce::ImportRegText(first, error), ERROR_SUCCESS) << formName << error;
        std::string third;
        ASSERT_EQ(ce::ExportRegText(u"", form, third, error), ERROR_SUCCESS) << formName << error;
        // Equality shows that every odd value from Populate, including the unterminated string and
        // the CR LF one, survives the text form byte for byte.
        EXPECT_EQ(third, first) << formName << ": the round trip changed the registry";
    }
}

// The path is given in lower case, yet the section header uses the stored case. Values appear in
// the order they were set, not by name. Each section ends with a blank line, and the valueless
// subkey still gets its own section.
TEST_P(RegFileTest, ExportLayout)
{
    HKEY key = Create(u"ControlPanel\\Vantoro");
    SetDword(key, u"TabSize", 1);
    SetString(key, u"Path", u"a\\b");
    std::vector<uint8_t> bytes(30, 0xAB);
    RegSetValueExW(key, u"Blob", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    SetString(key, u"E", u"%x%", REG_EXPAND_SZ);
    RegCloseKey(Create(u"ControlPanel\\Vantoro\\Items"));
    RegCloseKey(key);
    std::string text, error;
    ASSERT_EQ(ce::ExportRegText(u"hkey_current_user\\controlpanel\\vantoro", ce::RegFileForm::Regedit4, text, error),
              ERROR_SUCCESS)
        << error;
    // The hex line wraps before 80 columns: "Blob"=hex: is 11 characters, plus 22 bytes of "ab,"
    // at 3 each gives 77, and the backslash makes 78. The other 8 bytes follow after a two-space
    // indent. hex(2) writes one byte per character here: "%x%" plus NUL gives 25,78,25,00.
    EXPECT_EQ(text,
              "REGEDIT4\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\ControlPanel\\Vantoro]\r\n"
              "\"TabSize\"=dword:00000001\r\n"
              "\"Path\"=\"a\\\\b\"\r\n"
              "\"Blob\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\r\n"
              "  ab,ab,ab,ab,ab,ab,ab,ab\r\n"
              "\"E\"=hex(2):25,78,25,00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\ControlPanel\\Vantoro\\Items]\r\n"
              "\r\n");
    // The HKCU abbreviation is accepted in the path. The 5.00 form comes out as UTF-16LE with its
    // byte order mark.
    std::string wide;
    ASSERT_EQ(ce::ExportRegText(u"HKCU\\ControlPanel\\Vantoro\\Items", ce::RegFileForm::Version5, wide, error),
              ERROR_SUCCESS);
    EXPECT_EQ(wide, Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                              u"[HKEY_CURRENT_USER\\ControlPanel\\Vantoro\\Items]\r\n\r\n"));
    // Asking for a key that does not exist gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(ce::ExportRegText(u"HKEY_CURRENT_USER\\Missing", ce::RegFileForm::Version5, wide, error),
              ERROR_FILE_NOT_FOUND);
}

TEST_P(RegFileTest, Regedit4RefusesTextBeyondLatin1NamingTheValue)
{
    struct Row {
        const char* name;
        const char16_t* key;
        const char16_t* value;  // null: the key alone
        DWORD type;
        std::u16string text;
        const char* named;
    };
    const Row rows[] = {
        {"string", u"Wide", u"Euro", REG_SZ, u"5 \u20ac", "\"Euro\" of [HKEY_CURRENT_USER\\Wide]"},
        {"default value", u"Wide", u"", REG_SZ, u"\u65e5\u672c", "@ of [HKEY_CURRENT_USER\\Wide]"},
        {"value name", u"Wide", u"\u65e5", REG_DWORD, u"", "\"\xE6\x97\xA5\" of [HKEY_CURRENT_USER\\Wide]"},
        {"expandable string", u"Wide", u"Path", REG_EXPAND_SZ, u"%\u0416%", "\"Path\" of [HKEY_CURRENT_USER\\Wide]"},
        {"multiple strings", u"Wide", u"List", REG_MULTI_SZ, std::u16string(u"a\0\u03a9\0", 4),
         "\"List\" of [HKEY_CURRENT_USER\\Wide]"},
        {"key name", u"Wide\\\u0416", nullptr, 0, u"", "[HKEY_CURRENT_USER\\Wide\\\xD0\x96]"},
    };
    // Each row sets a Latin-1 value, café, which REGEDIT4 must accept, plus one offending value,
    // name or subkey. The refusal must leave the output empty, quote the value as "name" of [key]
    // (or @ for the default value), and mention the 5.00 form. The same tree must then export as
    // 5.00.
    for (const Row& row : rows) {
        HKEY key = Create(row.key);
        SetString(key, u"Latin", u"caf\u00e9");
        if (row.value)
            SetString(key, row.value, row.text, row.type);
        RegCloseKey(key);
        std::string text = "unchanged", error;
        EXPECT_EQ(ce::ExportRegText(u"HKEY_CURRENT_USER\\Wide", ce::RegFileForm::Regedit4, text, error),
                  ERROR_INVALID_DATA)
            << row.name;
        EXPECT_TRUE(text.empty()) << row.name << ": a refused export gives no bytes";
        EXPECT_NE(error.find(std::string(row.named) + " holds text beyond Latin-1"), std::string::npos)
            << row.name << ": " << error;
        EXPECT_NE(error.find("5.00"), std::string::npos) << row.name << ": " << error;
        EXPECT_EQ(ce::ExportRegText(u"HKEY_CURRENT_USER\\Wide", ce::RegFileForm::Version5, text, error),
                  ERROR_SUCCESS)
            << row.name;
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Wide");
    }
}

TEST_P(RegFileTest, BadFilesAreRefusedWholeWithTheLine)
{
    const std::string head = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Imported]\r\n\"Ok\"=dword:1\r\n";
    struct Row {
        const char* name;
        std::string text;
        const char* error;  // the start of the message
    };
    const Row rows[] = {
        {"no header", "[HKEY_CURRENT_USER\\X]\r\n", "line 1:"},
        {"UTF-8 mark before REGEDIT4", "\xEF\xBB\xBFREGEDIT4\r\n", "line 1:"},
        {"5.00 header misspelt in 8 bits", "Windows Registry Editor version 5.00\r\n", "line 1:"},
        {"UTF-8 5.00 file, LF", "Windows Registry Editor Version 5.00\n\n[HKCU\\Imported]\n\"V\"=dword:xyz\n", "line 4:"},
        {"UTF-8 5.00 file with a mark", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n[HKCU\\Imported]\r\n\"\xC3\xA9\"=\"\r\n",
         "line 3:"},
        {"Windows-1252 5.00 file, after a continuation",
         "Windows Registry Editor Version 5.00\r\n[HKCU\\Imported]\r\n\"caf\xE9\"=hex:00,\\\r\n  01\r\nstray\r\n",
         "line 5:"},
        {"empty file", "", "line 1:"},
        {"unknown root", head + "[HKEY_NOWHERE\\X]\r\n", "line 4:"},
        {"unclosed key", head + "[HKEY_CURRENT_USER\\X\r\n", "line 4:"},
        {"empty key name", head + "[HKEY_CURRENT_USER\\X\\\\Y]\r\n", "line 4:"},
        {"delete a root", head + "[-HKEY_CURRENT_USER]\r\n", "line 4:"},
        {"value before any key", "REGEDIT4\r\n\"V\"=dword:1\r\n", "line 2:"},
        {"value under a deleted key", head + "[-HKEY_CURRENT_USER\\X]\r\n\"V\"=dword:1\r\n", "line 5:"},
        {"dword too long", head + "\"V\"=dword:123456789\r\n", "line 4:"},
        {"dword not hex", head + "\"V\"=dword:12g4\r\n", "line 4:"},
        {"dword empty", head + "\"V\"=dword:\r\n", "line 4:"},
        {"hex byte too long", head + "\"V\"=hex:001\r\n", "line 4:"},
        {"hex trailing comma", head + "\"V\"=hex:00,\r\n", "line 4:"},
        {"hex bad type", head + "\"V\"=hex(zz):00\r\n", "line 4:"},
        {"hex no colon", head + "\"V\"=hex 00\r\n", "line 4:"},
        {"continued hex error", head + "\"V\"=hex:00,\\\r\n  0g\r\n", "line 4:"},
        {"unknown escape", head + "\"V\"=\"a\\nb\"\r\n", "line 4:"},
        {"unclosed string", head + "\"V\"=\"abc\r\n", "line 4:"},
        {"text after string", head + "\"V\"=\"abc\" x\r\n", "line 4:"},
        {"no equals", head + "\"V\" dword:1\r\n", "line 4:"},
        {"value name over 255", head + "\"" + std::string(256, 'n') + "\"=dword:1\r\n", "line 4:"},
        {"unknown type", head + "\"V\"=qword:1\r\n", "line 4:"},
        {"stray text", head + "stray\r\n", "line 4:"},
        {"after a continuation", head + "\"B\"=hex:00,\\\r\n  01\r\nstray\r\n", "line 6:"},
        {"odd UTF-16 file", Utf16File(u"Windows Registry Editor Version 5.00\r\n") + "x", "line 1:"},
        {"REGEDIT4 header in UTF-16", Utf16File(u"REGEDIT4\r\n"), "line 1:"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(ce::ImportRegText(row.text, error), ERROR_INVALID_DATA) << row.name;
        // rfind with position 0 matches only at the start, so this is a prefix test for "line N:".
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.name << ": " << error;
        // Requires text beyond the "line N:" prefix plus a separator, so the message explains the
        // fault.
        EXPECT_GT(error.size(), std::strlen(row.error) + 2) << row.name << ": says what is wrong";
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Imported", 0, 0, &key), ERROR_FILE_NOT_FOUND)
            << row.name << ": nothing of a bad file is imported";
    }
}

TEST_P(RegFileTest, CEntryPointsUseFiles)
{
    HKEY key = Create(u"Tool");
    SetDword(key, u"V", 5);
    RegCloseKey(key);
    const std::string file = (device_ / "out.reg").string();
    char error[128] = "unchanged";
    // The export writes to a file under the fixture's device directory, and importing it after the
    // key is deleted must bring V back.
    ASSERT_EQ(CeRegExportFile(file.c_str(), u"HKEY_CURRENT_USER\\Tool", TRUE, error, sizeof(error)), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Tool"), ERROR_SUCCESS);
    ASSERT_EQ(CeRegImportFile(file.c_str(), error, sizeof(error)), ERROR_SUCCESS) << error;
    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"Tool", u"V", &value), S_OK);
    EXPECT_EQ(value, 5u);

    // With FALSE the file holds the 5.00 form in UTF-16 with a byte order mark.
    ASSERT_EQ(CeRegExportFile(file.c_str(), u"HKEY_CURRENT_USER\\Tool", FALSE, error, sizeof(error)), ERROR_SUCCESS);
    std::ifstream exported(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Tool]\r\n"
                               u"\"V\"=dword:00000005\r\n\r\n"))
        << "without regedit4 the 5.00 form in UTF-16";

    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "REGEDIT4\r\n[HKCU\\T]\r\n\"V\"=dword:x\r\n"; }
    char small[16];
    EXPECT_EQ(CeRegImportFile(file.c_str(), small, sizeof(small)), ERROR_INVALID_DATA);
    // A 16-byte buffer receives 15 characters and a NUL, so a longer message is cut, not overrun.
    EXPECT_EQ(std::strlen(small), sizeof(small) - 1) << "the message is cut to the buffer";
    // A missing file gives ERROR_FILE_NOT_FOUND, and the message names the path.
    EXPECT_EQ(CeRegImportFile((device_ / "missing.reg").c_str(), error, sizeof(error)), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(std::string(error).find("missing.reg"), std::string::npos) << error;
}

// Runs every test in this suite once for each kReadCaches entry, with ReadCacheName naming each
// run.
INSTANTIATE_TEST_SUITE_P(, RegFileTest, ::testing::ValuesIn(kReadCaches), ReadCacheName);

}  // namespace
