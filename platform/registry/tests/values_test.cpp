#include "registry_fixture.h"

#include <cstring>

namespace {

using ValuesTest = RegistryTableTest;

std::vector<uint8_t> Bytes(const void* data, size_t size)
{
    auto bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

TEST_P(ValuesTest, ValuesReadBackWithTypeAndExactSize)
{
    HKEY key = Create(u"Values");
    const DWORD dword = 0x00C0FFEE;
    const char16_t text[] = u"Plug.dll";
    const char16_t unterminated[] = {u'a', u'b', u'c'};
    const char16_t multi[] = u"one\0two\0";
    const uint8_t binary[] = {0, 1, 2, 0xFF};
    const uint64_t qword = 0x1122334455667788ull;
    struct Row {
        const char* name;
        DWORD type;
        std::vector<uint8_t> data;
    };
    const Row rows[] = {
        {"dword", REG_DWORD, Bytes(&dword, 4)},
        {"string with NUL", REG_SZ, Bytes(text, sizeof(text))},
        {"string without NUL", REG_SZ, Bytes(unterminated, sizeof(unterminated))},
        {"odd-sized string", REG_SZ, Bytes(text, 5)},
        {"expand string", REG_EXPAND_SZ, Bytes(u"%windir%", 18)},
        {"multi string", REG_MULTI_SZ, Bytes(multi, sizeof(multi))},
        {"binary", REG_BINARY, Bytes(binary, sizeof(binary))},
        {"empty binary", REG_BINARY, {}},
        {"none", REG_NONE, Bytes(binary, 2)},
        {"qword", REG_QWORD, Bytes(&qword, 8)},
        {"short dword", REG_DWORD, Bytes(&dword, 2)},
    };
    for (const Row& row : rows) {
        std::u16string name = Widen(row.name);
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, row.type, row.data.data(), static_cast<DWORD>(row.data.size())),
                  ERROR_SUCCESS)
            << row.name;
        DWORD type = 99, size = 0;
        EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS) << row.name;
        EXPECT_EQ(type, row.type) << row.name;
        EXPECT_EQ(size, row.data.size()) << row.name << ": null data gives the size";

        std::vector<uint8_t> buffer(row.data.size() + 4, 0xAA);
        size = static_cast<DWORD>(buffer.size());
        EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS)
            << row.name;
        EXPECT_EQ(size, row.data.size()) << row.name;
        buffer.resize(size);
        EXPECT_EQ(buffer, row.data) << row.name;

        if (!row.data.empty()) {
            size = static_cast<DWORD>(row.data.size() - 1);
            type = 99;
            EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA)
                << row.name;
            EXPECT_EQ(size, row.data.size()) << row.name << ": a short buffer learns the size";
            EXPECT_EQ(type, row.type) << row.name;
        }
    }
    RegCloseKey(key);
}

TEST_P(ValuesTest, QueryAndSetErrors)
{
    HKEY key = Create(u"Errors");
    DWORD size = 4, value = 0;
    struct Row {
        const char* name;
        LONG rc;
        LONG expected;
    };
    DWORD reserved = 0;
    // Value names hold up to 255 characters without the NUL, as key names do.
    const std::u16string longest(255, u'n'), tooLong(256, u'n');
    const Row rows[] = {
        {"set name of 255", RegSetValueExW(key, longest.c_str(), 0, REG_NONE, nullptr, 0), ERROR_SUCCESS},
        {"set name of 256", RegSetValueExW(key, tooLong.c_str(), 0, REG_NONE, nullptr, 0), ERROR_INVALID_PARAMETER},
        {"query name of 255", RegQueryValueExW(key, longest.c_str(), nullptr, nullptr, nullptr, &size), ERROR_SUCCESS},
        {"query name of 256", RegQueryValueExW(key, tooLong.c_str(), nullptr, nullptr, nullptr, &size),
         ERROR_FILE_NOT_FOUND},
        {"missing value", RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND},
        {"data without size", RegQueryValueExW(key, u"X", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), nullptr),
         ERROR_INVALID_PARAMETER},
        {"reserved set", RegQueryValueExW(key, u"X", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER},
        {"set null data with size", RegSetValueExW(key, u"X", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER},
        {"set null data, no size", RegSetValueExW(key, u"Empty", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS},
        {"delete missing value", RegDeleteValueW(key, u"Missing"), ERROR_FILE_NOT_FOUND},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.rc, row.expected) << row.name;
    LONG error = 0;
    Read(key, u"X", nullptr, &error);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND) << "a refused set stores nothing";
    RegCloseKey(key);
}

TEST_P(ValuesTest, NamesIgnoreCaseAndKeepTheFirstSpelling)
{
    HKEY key = Create(u"Case");
    ASSERT_EQ(SetDword(key, u"TabSize", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"Other", 5), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"TABSIZE", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, u"\u00e9t\u00e9", 3), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"tabsize", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"\u00c9T\u00c9", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS)
        << "Latin-1 letters fold too";
    EXPECT_EQ(value, 3u);
    WCHAR name[16];
    DWORD nameSize = 16;
    ASSERT_EQ(RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"TabSize") << "an overwrite keeps its place and its first spelling";

    // The default value: a null and an empty name are the same value.
    ASSERT_EQ(SetString(key, nullptr, u"default"), ERROR_SUCCESS);
    EXPECT_EQ(Read(key, u"").size(), 16u);
    EXPECT_EQ(RegDeleteValueW(key, u""), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_P(ValuesTest, ValuesEnumerateInCreationOrder)
{
    HKEY key = Create(u"Order");
    for (const char16_t* name : {u"Name", u"Assembly", u"PluginId", u"Color"})
        SetDword(key, name, 1);
    RegDeleteValueW(key, u"Assembly");
    SetString(key, u"Assembly", u"x.dll");
    const std::vector<std::u16string> expected = {u"Name", u"PluginId", u"Color", u"Assembly"};
    std::vector<std::u16string> seen;
    WCHAR name[16];
    for (DWORD index = 0;; ++index) {
        DWORD size = 16;
        LONG rc = RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        EXPECT_EQ(size, std::u16string(name).size());
        seen.emplace_back(name);
    }
    EXPECT_EQ(seen, expected);
    RegCloseKey(key);
}

TEST_P(ValuesTest, EnumValueWithShortBuffers)
{
    HKEY key = Create(u"Short");
    SetString(key, u"Assembly", u"Plug.dll");  // 18 bytes
    struct Row {
        const char* name;
        DWORD nameSize;
        DWORD dataSize;
        bool withData;
        LONG expected;
        DWORD nameSizeAfter;
        DWORD dataSizeAfter;
        bool nameCopied;
    };
    const Row rows[] = {
        {"all fits", 9, 18, true, ERROR_SUCCESS, 8, 18, true},
        {"name one short", 8, 18, true, ERROR_MORE_DATA, 8, 18, false},
        {"data one short", 9, 17, true, ERROR_MORE_DATA, 8, 18, true},
        {"size only", 9, 0, false, ERROR_SUCCESS, 8, 18, true},
    };
    for (const Row& row : rows) {
        WCHAR name[16] = u"zzz";
        BYTE data[32] = {};
        DWORD nameSize = row.nameSize, dataSize = row.dataSize, type = 0;
        LONG rc = RegEnumValueW(key, 0, name, &nameSize, nullptr, &type, row.withData ? data : nullptr, &dataSize);
        EXPECT_EQ(rc, row.expected) << row.name;
        EXPECT_EQ(nameSize, row.nameSizeAfter) << row.name;
        EXPECT_EQ(dataSize, row.dataSizeAfter) << row.name;
        EXPECT_EQ(std::u16string(name) == u"Assembly", row.nameCopied) << row.name;
        if (rc == ERROR_SUCCESS && row.withData) {
            EXPECT_EQ(std::memcmp(data, u"Plug.dll", 18), 0) << row.name;
        }
    }
    WCHAR name[16];
    DWORD nameSize = 16;
    EXPECT_EQ(RegEnumValueW(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_P(ValuesTest, ShellDwordHelpers)
{
    HKEY key = Create(u"ControlPanel\\Vantoro");
    SetString(key, u"Text", u"x");
    const BYTE two[2] = {1, 2};
    RegSetValueExW(key, u"Short", 0, REG_DWORD, two, 2);
    ASSERT_EQ(RegistrySetDWORD(key, nullptr, u"TabSize", 2), S_OK);
    ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro", u"AutoClose", 1), S_OK);

    struct Row {
        const char* name;
        HKEY key;
        const char16_t* subKey;
        const char16_t* value;
        HRESULT expected;
        DWORD data;
    };
    const Row rows[] = {
        {"value in key", key, nullptr, u"TabSize", S_OK, 2},
        {"value in subkey", HKEY_CURRENT_USER, u"ControlPanel\\Vantoro", u"AutoClose", S_OK, 1},
        {"missing value", key, nullptr, u"Missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 77},
        {"missing key", HKEY_CURRENT_USER, u"Nowhere", u"TabSize", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 77},
        {"string value", key, nullptr, u"Text", E_DATATYPE_MISMATCH, 77},
        {"two-byte dword", key, nullptr, u"Short", E_DATATYPE_MISMATCH, 77},
        {"bad handle", nullptr, nullptr, u"TabSize", E_INVALIDARG, 77},
    };
    for (const Row& row : rows) {
        DWORD data = 77;
        EXPECT_EQ(RegistryGetDWORD(row.key, row.subKey, row.value, &data), row.expected) << row.name;
        EXPECT_EQ(data, row.data) << row.name << ": a failure changes nothing";
    }
    EXPECT_EQ(RegistryGetDWORD(key, nullptr, u"TabSize", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistrySetDWORD(key, nullptr, u"Text", 1), E_DATATYPE_MISMATCH);
    EXPECT_EQ(Read(key, u"Text").size(), 4u) << "a refused set leaves the value";
    EXPECT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"Nowhere", u"V", 1), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegistrySetDWORD(nullptr, nullptr, u"V", 1), E_INVALIDARG);
    RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(, ValuesTest, ::testing::ValuesIn(kReadCaches), ReadCacheName);

}  // namespace
