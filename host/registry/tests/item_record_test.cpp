#include "ItemRecord.h"
#include "RegistryLayout.h"
#include "device_registry.h"

#include <functional>
#include <string>

namespace {

using ItemRecordTest = DeviceRegistryTest;

TEST_F(ItemRecordTest, ItemValues)
{
    using Setup = std::function<void(HKEY)>;
    struct Row {
        const char* name;
        Setup setup;
        std::u16string assembly;
        INT pluginId;
        COLORREF color;
    };
    const std::u16string longest(kMaxAssemblyLength, u'a');
    const std::u16string tooLong(kMaxAssemblyLength + 1, u'a');
    const Row rows[] = {
        {"all values",
         [](HKEY k) {
             SetString(k, kItemAssemblyValue, u"clock.dll");
             SetDword(k, kItemPluginIdValue, 3);
             SetDword(k, kItemColorValue, 0x00FF8000);
         },
         u"clock.dll", 3, 0x00FF8000},
        {"nothing stored", [](HKEY) {}, u"", 0, 0},
        {"longest Assembly", [&](HKEY k) { SetString(k, kItemAssemblyValue, longest); }, longest, 0, 0},
        {"Assembly one character too long", [&](HKEY k) { SetString(k, kItemAssemblyValue, tooLong); }, u"", 0, 0},
        {"Assembly without its NUL",
         [](HKEY k) { SetBytes(k, kItemAssemblyValue, REG_SZ, u"abc.dll", 7 * sizeof(char16_t)); }, u"abc.dll", 0,
         0},
        {"Assembly of 100 characters without NUL",
         [&](HKEY k) {
             SetBytes(k, kItemAssemblyValue, REG_SZ, tooLong.c_str(),
                      static_cast<DWORD>(tooLong.size() * sizeof(char16_t)));
         },
         u"", 0, 0},
        {"Assembly that is not a string", [](HKEY k) { SetDword(k, kItemAssemblyValue, 0x41); }, u"", 0, 0},
        {"negative PluginId", [](HKEY k) { SetDword(k, kItemPluginIdValue, 0xFFFFFFFF); }, u"", -1, 0},
    };
    const std::u16string itemPath = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\0";
    for (const Row& row : rows) {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
        HKEY key = Create(itemPath);
        row.setup(key);
        RegCloseKey(key);
        RegistryKey item(HKEY_CURRENT_USER, itemPath.c_str(), KEY_READ);
        ASSERT_TRUE(item.IsOpen()) << row.name;
        const ItemRecord record = ReadItemRecord(item);
        EXPECT_EQ(std::u16string(record.assembly), row.assembly) << row.name;
        EXPECT_EQ(record.pluginId, row.pluginId) << row.name;
        EXPECT_EQ(record.color, row.color) << row.name;
    }
}

}  // namespace
