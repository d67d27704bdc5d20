// Copying and deleting whole key trees: what renumbering the items rests on.
#include "KeyTree.h"
#include "device_registry.h"
#include "registry_dump.h"

#include <cstring>

namespace vantoro::test {
namespace {

class KeyTreeTest : public DeviceRegistryTest {
protected:
    static constexpr const char16_t* kParent = u"ControlPanel\\Vantoro\\Items";

    // A key with a class, values of every type (a string without its NUL,
    // an empty value, the default value, one far above the others' size)
    // and subkeys three deep, with values at each level.
    static void StoreRichTree(const std::u16string& path)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, const_cast<WCHAR*>(u"ItemClass"), 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD dword = 0x12345678;
        const uint64_t qword = 0x0102030405060708ull;
        const char16_t multi[] = u"one\0two\0";
        const char16_t unterminated[] = {u'a', u'b', u'c'};
        std::vector<BYTE> large(3000);
        for (size_t i = 0; i < large.size(); ++i)
            large[i] = static_cast<BYTE>(i * 7);
        SetString(key, u"Name", u"Clock");
        SetString(key, u"", u"default value");
        SetBytes(key, u"Expand", REG_EXPAND_SZ, u"%windir%", 18);
        SetBytes(key, u"Multi", REG_MULTI_SZ, multi, sizeof multi);
        SetBytes(key, u"Unterminated", REG_SZ, unterminated, sizeof unterminated);
        SetBytes(key, u"Dword", REG_DWORD, &dword, sizeof dword);
        SetBytes(key, u"BigEndian", REG_DWORD_BIG_ENDIAN, &dword, sizeof dword);
        SetBytes(key, u"Qword", REG_QWORD, &qword, sizeof qword);
        SetBytes(key, u"Binary", REG_BINARY, large.data(), static_cast<DWORD>(large.size()));
        SetBytes(key, u"Odd", REG_BINARY, "\x01\x02\x03", 3);
        SetBytes(key, u"Empty", REG_BINARY, nullptr, 0);
        SetBytes(key, u"None", REG_NONE, "\xAA", 1);
        SetBytes(key, u"Link", REG_LINK, u"x", 2);
        RegCloseKey(key);
        for (const char16_t* below : {u"\\Data", u"\\Data\\Deep", u"\\Data\\Deep\\Deeper", u"\\Other"}) {
            HKEY child = Create(path + below);
            SetDword(child, u"Level", static_cast<DWORD>(std::char_traits<char16_t>::length(below)));
            RegCloseKey(child);
        }
        CreateAndClose(path + u"\\Data\\EmptyChild");
    }

    static HKEY Open(const std::u16string& path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        return key;
    }
};

TEST_F(KeyTreeTest, CopyKeyTreeCopiesEveryValueWithItsTypeAndLengthAndEverySubkey)
{
    const std::u16string source = std::u16string(kParent) + u"\\7";
    StoreRichTree(source);
    const DumpedTree before = Dump(source);
    ASSERT_EQ(before.size(), 6u) << Describe(before);
    ASSERT_EQ(before.at(u"").values.size(), 13u) << Describe(before);
    ASSERT_EQ(before.at(u"").keyClass, u"ItemClass");

    HKEY from = Open(source);
    HKEY parent = Open(kParent);
    EXPECT_TRUE(CopyKeyTree(from, parent, u"_0"));
    RegCloseKey(from);
    RegCloseKey(parent);

    EXPECT_EQ(Dump(std::u16string(kParent) + u"\\_0"), before);
    EXPECT_EQ(Dump(source), before) << "the source changed";
}

// A copy cut short and made again ends complete: what finishing an
// interrupted renumbering relies on.
TEST_F(KeyTreeTest, CopyKeyTreeOntoAPartialCopyCompletesIt)
{
    const std::u16string source = std::u16string(kParent) + u"\\3";
    const std::u16string partial = std::u16string(kParent) + u"\\_1";
    StoreRichTree(source);
    // As a copy cut short leaves it: the key made with the source's class,
    // some values and subkeys.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, partial.c_str(), 0, const_cast<WCHAR*>(u"ItemClass"), 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    SetString(key, u"Name", u"Clock");
    RegCloseKey(key);
    CreateAndClose(partial + u"\\Data\\Deep");

    HKEY from = Open(source);
    HKEY parent = Open(kParent);
    EXPECT_TRUE(CopyKeyTree(from, parent, u"_1"));
    RegCloseKey(from);
    RegCloseKey(parent);
    EXPECT_EQ(Dump(partial), Dump(source));
}

TEST_F(KeyTreeTest, CopyKeyTreeOfAClosedSourceFailsAndCreatesNothing)
{
    HKEY parent = Create(kParent);
    EXPECT_FALSE(CopyKeyTree(nullptr, parent, u"_0"));
    RegCloseKey(parent);
    EXPECT_TRUE(Dump(std::u16string(kParent) + u"\\_0").empty());
}

TEST_F(KeyTreeTest, DeleteKeyTreeRemovesTheWholeTreeAndNothingBeside)
{
    struct Case {
        const char* what;
        bool store;  // the key exists before
    };
    for (const Case& c : {Case{"a tree three deep", true}, Case{"a missing key", false}}) {
        SCOPED_TRACE(c.what);
        RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel");
        if (c.store)
            StoreRichTree(std::u16string(kParent) + u"\\2");
        StoreRichTree(std::u16string(kParent) + u"\\20");
        const DumpedTree sibling = Dump(std::u16string(kParent) + u"\\20");

        HKEY parent = Open(kParent);
        EXPECT_TRUE(DeleteKeyTree(parent, u"2"));
        RegCloseKey(parent);
        EXPECT_TRUE(Dump(std::u16string(kParent) + u"\\2").empty());
        EXPECT_EQ(Dump(std::u16string(kParent) + u"\\20"), sibling);
    }
}

}  // namespace
}  // namespace vantoro::test
