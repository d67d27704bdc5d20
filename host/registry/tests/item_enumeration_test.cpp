#include "ItemEnumeration.h"
#include "RegistryLayout.h"
#include "device_registry.h"

#include <string>
#include <vector>

namespace {

using ItemEnumerationTest = DeviceRegistryTest;

const std::u16string kItems = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName;

// The item numbers whose key opened, in the order visited: what the host
// loads, one plugin each.
std::vector<INT> LoadedItems(const ItemEnumeration& items)
{
    std::vector<INT> loaded;
    for (INT number : items.Numbers()) {
        if (items.OpenItem(number).IsOpen())
            loaded.push_back(number);
    }
    return loaded;
}

TEST_F(ItemEnumerationTest, ItemKeyNames)
{
    struct Row {
        const char* name;
        std::vector<std::u16string> keys;  // created below "Items"
        std::vector<INT> numbers;
        std::vector<INT> loaded;
    };
    const Row rows[] = {
        {"numeric, not alphabetical order", {u"0", u"10", u"2"}, {0, 2, 10}, {0, 2, 10}},
        {"no items", {}, {}, {}},
        {"two digits", {u"99", u"5"}, {5, 99}, {5, 99}},
        // The registry lists "100" right after "10"; "11" and "2" are never read.
        {"a 101st item ends the enumeration", {u"0", u"1", u"10", u"100", u"11", u"2"}, {0, 1, 10}, {0, 1, 10}},
        {"a long name first ends it at once", {u"000", u"1"}, {}, {}},
        {"\"01\" opens \"1\", which is missing", {u"01"}, {1}, {}},
        {"\"01\" and \"1\" load item 1 twice", {u"01", u"1"}, {1, 1}, {1, 1}},
        {"\"x\" is item 0, which is missing", {u"x"}, {0}, {}},
        {"\"x\" and \"0\" load item 0 twice", {u"0", u"x"}, {0, 0}, {0, 0}},
        {"leading digits count", {u"3a"}, {3}, {}},
    };
    for (const Row& row : rows) {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
        CreateAndClose(kItems);
        for (const std::u16string& key : row.keys)
            CreateAndClose(kItems + u"\\" + key);
        ItemEnumeration items;
        EXPECT_EQ(items.Numbers(), row.numbers) << row.name;
        EXPECT_EQ(LoadedItems(items), row.loaded) << row.name;
    }
}

TEST_F(ItemEnumerationTest, MissingKeysMeanNoItems)
{
    {
        ItemEnumeration items;
        EXPECT_TRUE(items.Numbers().empty()) << "no settings key";
        EXPECT_FALSE(items.OpenItem(0).IsOpen()) << "no settings key";
    }
    CreateAndClose(kSettingsKeyPath);
    CreateAndClose(std::u16string(kSettingsKeyPath) + u"\\0");
    ItemEnumeration items;
    EXPECT_TRUE(items.Numbers().empty()) << "no \"Items\" key";
    EXPECT_FALSE(items.OpenItem(0).IsOpen()) << "no \"Items\" key";
}

// The opened item key is the one named by the number: its values are read.
TEST_F(ItemEnumerationTest, OpenItemOpensThatItemsKey)
{
    for (INT number : {0, 7, 42}) {
        HKEY key = Create(kItems + u"\\" + ce::FromUtf8(std::to_string(number)));
        SetDword(key, kItemPluginIdValue, static_cast<DWORD>(number) + 100);
        RegCloseKey(key);
    }
    ItemEnumeration items;
    ASSERT_EQ(items.Numbers(), (std::vector<INT>{0, 7, 42}));
    for (INT number : items.Numbers()) {
        RegistryKey key = items.OpenItem(number);
        ASSERT_TRUE(key.IsOpen()) << number;
        EXPECT_EQ(key.ReadDword(kItemPluginIdValue), static_cast<DWORD>(number) + 100) << number;
    }
}

TEST_F(ItemEnumerationTest, DataKeyPath)
{
    struct Row {
        INT number;
        const char16_t* path;
    };
    const Row rows[] = {{0, u"ControlPanel\\Vantoro\\Items\\0\\Data"},
                        {2, u"ControlPanel\\Vantoro\\Items\\2\\Data"},
                        {99, u"ControlPanel\\Vantoro\\Items\\99\\Data"}};
    for (const Row& row : rows) {
        WCHAR path[MAX_PATH];
        ASSERT_TRUE(FormatItemDataKeyPath(row.number, path, MAX_PATH)) << row.number;
        EXPECT_EQ(std::u16string(path), row.path) << row.number;
    }
    WCHAR tooSmall[10];
    EXPECT_FALSE(FormatItemDataKeyPath(0, tooSmall, 10));
    EXPECT_EQ(tooSmall[0], 0);
}

}  // namespace
