#include "registry_fixture.h"

#include <string>

namespace {

using KeysTest = RegistryTableTest;

TEST_P(KeysTest, CreateAnswersDispositionAndKeepsClass)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    WCHAR keyClass[] = u"Settings";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Vantoro", 0, keyClass, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);

    struct Row {
        const char16_t* path;
        DWORD disposition;
    };
    const Row rows[] = {
        {u"ControlPanel\\Vantoro", REG_OPENED_EXISTING_KEY},
        {u"CONTROLPANEL\\vantoro", REG_OPENED_EXISTING_KEY},
        {u"controlpanel", REG_OPENED_EXISTING_KEY},
        {u"ControlPanel\\Vantoro\\Items\\0\\Data", REG_CREATED_NEW_KEY},
        {u"ControlPanel\\Vantoro\\Items\\", REG_OPENED_EXISTING_KEY},
        {nullptr, REG_OPENED_EXISTING_KEY},
    };
    for (const Row& row : rows) {
        const std::string name = row.path ? Narrow(row.path) : "null";
        disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, row.path, 0, nullptr, 0, KEY_READ, nullptr, &key, &disposition),
                  ERROR_SUCCESS)
            << name;
        EXPECT_EQ(disposition, row.disposition) << name;
        RegCloseKey(key);
    }

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"controlpanel\\VANTORO", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR text[16];
    DWORD size = 16;
    EXPECT_EQ(RegQueryInfoKeyW(key, text, &size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"Settings");
    EXPECT_EQ(size, 8u);
    RegCloseKey(key);
}

TEST_P(KeysTest, OpenAnswersTheRightCodes)
{
    RegCloseKey(Create(u"Software\\Kelvastra\\Vantoro"));
    const std::u16string longName(256, u'x');
    const std::u16string longPath = u"Software\\" + longName;
    struct Row {
        const char* name;
        const char16_t* path;
        LONG expected;
    };
    const Row rows[] = {
        {"exact", u"Software\\Kelvastra\\Vantoro", ERROR_SUCCESS},
        {"other case", u"SOFTWARE\\kelvastra\\VANTORO", ERROR_SUCCESS},
        {"trailing backslash", u"Software\\Kelvastra\\", ERROR_SUCCESS},
        {"missing leaf", u"Software\\Kelvastra\\Other", ERROR_FILE_NOT_FOUND},
        {"missing parent", u"Nowhere\\Vantoro", ERROR_FILE_NOT_FOUND},
        {"leading backslash", u"\\Software", ERROR_INVALID_PARAMETER},
        {"empty name inside", u"Software\\\\Kelvastra", ERROR_INVALID_PARAMETER},
        {"name over 255", longPath.c_str(), ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, row.path, 0, KEY_READ, &key), row.expected) << row.name;
        if (row.expected == ERROR_SUCCESS) {
            EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS) << row.name;
        } else {
            EXPECT_EQ(key, nullptr) << row.name;
        }
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvastra", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "the roots are separate trees";
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_LOCAL_MACHINE) << "a null subkey opens the key itself";
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_P(KeysTest, CreateRefusesTooDeepAndTooLongNames)
{
    std::u16string path = u"L1";
    for (int level = 2; level <= 16; ++level)
        path += u"\\L" + Widen(std::to_string(level));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << "16 levels are allowed";
    RegCloseKey(key);
    path += u"\\L17";
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    const std::u16string longName(256, u'y');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11\\L12\\L13\\L14\\L15\\L16\\L17",
                            0, 0, &key),
              ERROR_FILE_NOT_FOUND)
        << "a refused create leaves nothing behind";
}

TEST_P(KeysTest, SubkeysEnumerateInCaseInsensitiveOrder)
{
    HKEY items = Create(u"Items");
    for (const char16_t* name : {u"b", u"_0", u"A", u"c", u"a1", u"\u00e9t\u00e9", u"10", u"2"})
        RegCloseKey(Create((std::u16string(u"Items\\") + name).c_str()));
    // Upper-case fold, compared as UTF-16 units: digits, letters, '_', Latin-1.
    const std::vector<std::u16string> expected = {u"10", u"2", u"A", u"a1", u"b", u"c", u"_0", u"\u00e9t\u00e9"};
    std::vector<std::u16string> seen;
    WCHAR name[8];
    for (DWORD index = 0;; ++index) {
        DWORD size = 8;
        LONG rc = RegEnumKeyExW(items, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS) << index;
        EXPECT_EQ(size, std::u16string(name).size()) << "the size comes back without the NUL";
        seen.emplace_back(name);
    }
    EXPECT_EQ(seen, expected);
    RegCloseKey(items);
}

// Past the subkeys one read lists at once, enumeration reads on in the same
// order; a key created or deleted between two enumerations shows in the second.
TEST_P(KeysTest, EnumerationOfManySubkeysSeesEachOnceAndLaterChanges)
{
    constexpr int kMany = 1030;
    HKEY items = Create(u"Many");
    auto nameOf = [](int n) {
        std::u16string name = u"k0000";
        for (size_t i = name.size(); n > 0; n /= 10)
            name[--i] = static_cast<char16_t>(u'0' + n % 10);
        return name;
    };
    for (int n = 0; n < kMany; ++n)
        RegCloseKey(Create((u"Many\\" + nameOf(n)).c_str()));
    auto enumerate = [&] {
        std::vector<std::u16string> seen;
        WCHAR name[8];
        DWORD size = 8;
        while (RegEnumKeyExW(items, static_cast<DWORD>(seen.size()), name, &size, nullptr, nullptr, nullptr,
                             nullptr) == ERROR_SUCCESS) {
            seen.emplace_back(name);
            size = 8;
        }
        return seen;
    };
    std::vector<std::u16string> expected;
    for (int n = 0; n < kMany; ++n)
        expected.push_back(nameOf(n));
    EXPECT_EQ(enumerate(), expected);
    RegCloseKey(Create(u"Many\\k0500a"));
    ASSERT_EQ(RegDeleteKeyW(items, u"k0002"), ERROR_SUCCESS);
    expected.insert(expected.begin() + 501, u"k0500a");
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(enumerate(), expected);
    RegCloseKey(items);
}

TEST_P(KeysTest, EnumKeyWithShortBuffers)
{
    HKEY items = Create(u"Items");
    WCHAR classText[] = u"Cls";
    HKEY child = nullptr;
    ASSERT_EQ(RegCreateKeyExW(items, u"100", 0, classText, 0, 0, nullptr, &child, nullptr), ERROR_SUCCESS);
    RegCloseKey(child);
    struct Row {
        const char* name;
        DWORD nameSize;
        DWORD classSize;  // 0: no class asked
        LONG expected;
        DWORD nameSizeAfter;
    };
    const Row rows[] = {
        {"exact", 4, 0, ERROR_SUCCESS, 3},
        {"one short", 3, 0, ERROR_MORE_DATA, 3},
        {"empty buffer", 0, 0, ERROR_MORE_DATA, 0},
        {"with class", 4, 4, ERROR_SUCCESS, 3},
        {"class short", 4, 3, ERROR_MORE_DATA, 4},
    };
    for (const Row& row : rows) {
        WCHAR name[8] = u"zzzzzzz";
        WCHAR cls[8] = u"zzzzzzz";
        DWORD nameSize = row.nameSize;
        DWORD classSize = row.classSize;
        LONG rc = RegEnumKeyExW(items, 0, name, &nameSize, nullptr, row.classSize ? cls : nullptr,
                                row.classSize ? &classSize : nullptr, nullptr);
        EXPECT_EQ(rc, row.expected) << row.name;
        EXPECT_EQ(nameSize, row.nameSizeAfter) << row.name;
        if (rc == ERROR_SUCCESS) {
            EXPECT_EQ(std::u16string(name), u"100") << row.name;
            if (row.classSize) {
                EXPECT_EQ(std::u16string(cls), u"Cls") << row.name;
            }
        } else {
            EXPECT_EQ(name[0], u'z') << row.name << ": nothing is copied";
        }
    }
    WCHAR name[8];
    DWORD size = 8;
    EXPECT_EQ(RegEnumKeyExW(items, 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyExW(items, 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(items);
}

TEST_P(KeysTest, QueryInfoReportsCountsAndLongest)
{
    HKEY key = Create(u"Info");
    RegCloseKey(Create(u"Info\\Short"));
    HKEY child = nullptr;
    WCHAR longClass[] = u"TwelveChars!";
    ASSERT_EQ(RegCreateKeyExW(key, u"MuchLongerName", 0, longClass, 0, 0, nullptr, &child, nullptr), ERROR_SUCCESS);
    RegCloseKey(child);
    SetDword(key, u"A", 1);
    SetString(key, u"LongestValueName", u"abc");
    const BYTE blob[40] = {};
    RegSetValueExW(key, u"Blob", 0, REG_BINARY, blob, sizeof(blob));

    DWORD subKeys = 0, maxSubKey = 0, maxClass = 0, values = 0, maxValueName = 0, maxValue = 0, security = 7;
    FILETIME written = {1, 1};
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                               &maxValueName, &maxValue, &security, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(maxSubKey, 14u);
    EXPECT_EQ(maxClass, 12u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(maxValueName, 16u);
    EXPECT_EQ(maxValue, 40u);
    EXPECT_EQ(security, 0u);

    HKEY empty = Create(u"Info\\Short");
    ASSERT_EQ(RegQueryInfoKeyW(empty, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, &maxClass, &values,
                               &maxValueName, &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys + maxSubKey + maxClass + values + maxValueName + maxValue, 0u);

    WCHAR cls[4];
    DWORD classSize = 4;
    EXPECT_EQ(RegQueryInfoKeyW(nullptr, cls, &classSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    HKEY withClass = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key, u"MuchLongerName", 0, 0, &withClass), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryInfoKeyW(withClass, cls, &classSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(classSize, 12u);
    RegCloseKey(withClass);
    RegCloseKey(empty);
    RegCloseKey(key);
}

TEST_P(KeysTest, DeleteKeyRemovesTheWholeTree)
{
    HKEY root = Create(u"Tree");
    HKEY deep = Create(u"Tree\\A\\B\\C");
    SetDword(deep, u"V", 1);
    RegCloseKey(Create(u"Tree\\A\\Sibling"));
    RegCloseKey(Create(u"Tree\\Kept"));

    EXPECT_EQ(RegDeleteKeyW(root, u"a"), ERROR_SUCCESS) << "with subkeys and values, any case";
    HKEY key = nullptr;
    for (const char16_t* path : {u"Tree\\A", u"Tree\\A\\B", u"Tree\\A\\B\\C", u"Tree\\A\\Sibling"})
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &key), ERROR_FILE_NOT_FOUND) << Narrow(path);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Tree\\Kept", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    struct Row {
        const char* name;
        const char16_t* path;
        LONG expected;
    };
    const Row rows[] = {
        {"missing", u"A", ERROR_FILE_NOT_FOUND},
        {"null", nullptr, ERROR_INVALID_PARAMETER},
        {"empty", u"", ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RegDeleteKeyW(root, row.path), row.expected) << row.name;

    // The open handle to a deleted key stays safe to use.
    DWORD value = 0, size = sizeof(value);
    WCHAR name[8];
    DWORD nameSize = 8;
    EXPECT_EQ(RegQueryValueExW(deep, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(deep, u"V", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyExW(deep, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueW(deep, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(deep, u"New", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyExW(deep, u"New", 0, 0, &key), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyW(deep, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegFlushKey(deep), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
    RegCloseKey(root);
}

TEST_P(KeysTest, ARecreatedKeyIsNotTheDeletedOne)
{
    HKEY old = Create(u"Again");
    SetDword(old, u"V", 1);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Again"), ERROR_SUCCESS);
    HKEY fresh = Create(u"Again");
    EXPECT_EQ(SetDword(old, u"V", 2), ERROR_KEY_DELETED);
    LONG error = 0;
    Read(fresh, u"V", nullptr, &error);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    RegCloseKey(old);
    RegCloseKey(fresh);
}

TEST_P(KeysTest, WrongHandlesAnswerInvalidHandle)
{
    HKEY closed = Create(u"Closed");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    struct Row {
        const char* name;
        HKEY key;
    };
    const Row rows[] = {
        {"null", nullptr},
        {"closed", closed},
        {"event", reinterpret_cast<HKEY>(event)},
        {"made up", reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234))},
        {"past the roots", reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000004))},
    };
    for (const Row& row : rows) {
        HKEY out = nullptr;
        DWORD size = 4, type = 0, value = 0;
        WCHAR name[8];
        EXPECT_EQ(RegOpenKeyExW(row.key, u"X", 0, 0, &out), ERROR_INVALID_HANDLE) << row.name;
        EXPECT_EQ(RegCreateKeyExW(row.key, u"X", 0, nullptr, 0, 0, nullptr, &out, nullptr), ERROR_INVALID_HANDLE)
            << row.name;
        EXPECT_EQ(RegQueryValueExW(row.key, u"V", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_INVALID_HANDLE)
            << row.name;
        EXPECT_EQ(SetDword(row.key, u"V", 1), ERROR_INVALID_HANDLE) << row.name;
        EXPECT_EQ(RegDeleteValueW(row.key, u"V"), ERROR_INVALID_HANDLE) << row.name;
        EXPECT_EQ(RegDeleteKeyW(row.key, u"X"), ERROR_INVALID_HANDLE) << row.name;
        size = 8;
        EXPECT_EQ(RegEnumKeyExW(row.key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE)
            << row.name;
        EXPECT_EQ(RegEnumValueW(row.key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE)
            << row.name;
        EXPECT_EQ(RegQueryInfoKeyW(row.key, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_INVALID_HANDLE)
            << row.name;
        EXPECT_EQ(RegFlushKey(row.key), ERROR_INVALID_HANDLE) << row.name;
        EXPECT_EQ(RegCloseKey(row.key), ERROR_INVALID_HANDLE) << row.name;
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "closing it as a key left the event alone";
    CloseHandle(event);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "closing a root is harmless";
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(, KeysTest, ::testing::ValuesIn(kReadCaches), ReadCacheName);

}  // namespace
