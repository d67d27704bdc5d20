#include "HostSettings.h"
#include "RegistryLayout.h"
#include "device_registry.h"

#include <functional>
#include <ostream>

void PrintTo(const HostSettings& s, std::ostream* os)
{
    *os << "{autoClose " << s.autoClose << ", enableAnimation " << s.enableAnimation << ", tabSize " << s.tabSize
        << ", tabAlignment " << s.tabAlignment << "}";
}

namespace {

using HostSettingsTest = DeviceRegistryTest;

TEST_F(HostSettingsTest, LoadSettingsTable)
{
    // Writes the settings key's values; null: the key does not exist.
    using Setup = std::function<void(HKEY)>;
    struct Row {
        const char* name;
        Setup setup;
        HostSettings expected;
    };
    const DWORD eightBytes[2] = {1, 0};
    const BYTE fourBytes[4] = {1, 0, 0, 0};
    const WORD twoBytes = 1;
    const Row rows[] = {
        {"no settings key", nullptr, {false, true, 0, 0}},
        {"empty settings key", [](HKEY) {}, {false, false, 0, 0}},
        {"only TabSize 2", [](HKEY k) { SetDword(k, kTabSizeValue, 2); }, {false, false, 2, 0}},
        {"all on",
         [](HKEY k) {
             SetDword(k, kTabSizeValue, 1);
             SetDword(k, kTabAlignmentValue, 1);
             SetDword(k, kAutoCloseValue, 1);
             SetDword(k, kEnableScrollAnimationValue, 1);
         },
         {true, true, 1, 1}},
        {"any nonzero is on",
         [](HKEY k) {
             SetDword(k, kAutoCloseValue, 7);
             SetDword(k, kEnableScrollAnimationValue, 0x100);
         },
         {true, true, 0, 0}},
        {"TabSize 5 and TabAlignment 3 as stored",
         [](HKEY k) {
             SetDword(k, kTabSizeValue, 5);
             SetDword(k, kTabAlignmentValue, 3);
         },
         {false, false, 5, 3}},
        {"4 bytes of another type read as stored",
         [&](HKEY k) { SetBytes(k, kAutoCloseValue, REG_BINARY, fourBytes, 4); },
         {true, false, 0, 0}},
        {"8 bytes read as 0",
         [&](HKEY k) {
             SetBytes(k, kEnableScrollAnimationValue, REG_BINARY, eightBytes, 8);
             SetBytes(k, kTabSizeValue, REG_BINARY, eightBytes, 8);
         },
         {false, false, 0, 0}},
        {"2 bytes read as 0",
         [&](HKEY k) {
             SetBytes(k, kAutoCloseValue, REG_BINARY, &twoBytes, 2);
             SetBytes(k, kTabSizeValue, REG_BINARY, &twoBytes, 2);
         },
         {false, false, 0, 0}},
        {"a long string reads as 0", [](HKEY k) { SetString(k, kAutoCloseValue, u"true"); }, {false, false, 0, 0}},
    };
    for (const Row& row : rows) {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
        if (row.setup) {
            HKEY key = Create(kSettingsKeyPath);
            row.setup(key);
            RegCloseKey(key);
        }
        HostSettings settings;
        LoadSettings(settings);
        EXPECT_EQ(settings, row.expected) << row.name;
    }
}

// Without the key nothing is written: what the caller set stays.
TEST_F(HostSettingsTest, MissingKeyKeepsCallersValues)
{
    HostSettings settings{true, false, 2, 1};
    LoadSettings(settings);
    EXPECT_EQ(settings, (HostSettings{true, false, 2, 1}));
}

// The settings live in the current user's hive only.
TEST_F(HostSettingsTest, MachineKeyIsNotRead)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    SetDword(key, kTabSizeValue, 2);
    RegCloseKey(key);
    HostSettings settings;
    LoadSettings(settings);
    EXPECT_EQ(settings, HostSettings{});
}

}  // namespace
