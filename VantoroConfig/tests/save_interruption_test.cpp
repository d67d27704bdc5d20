// The save on close cut short at each of its registry calls: a child process
// renumbers three items and is killed right before its k-th registry call;
// the next listing (the host's start, the applet's Items page) then finds
// every item exactly once, whole, with its "Data" subkey.
#include "ItemEnumeration.h"
#include "ItemRenumbering.h"
#include "device_registry.h"
#include "registry_call_cut.h"
#include "registry_dump.h"
#include "settings_writer.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vantoro::test {
namespace {

const std::u16string kItemsPath = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName;

struct StoredItem {
    const char16_t* key;
    const char16_t* name;
    COLORREF color;
};

class SaveInterruptionTest : public DeviceRegistryTest {
protected:
    // "0", "2" and "5", each with values, a "Data" subkey with a value and a
    // subkey of its own.
    static void StoreItems(const std::vector<StoredItem>& items)
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyPath);
        for (const StoredItem& item : items) {
            ASSERT_TRUE(StoreItem({item.key, u"testplugin.dll", 1, item.color, true}));
            HKEY key = Create(kItemsPath + u"\\" + item.key);
            SetString(key, kItemNameValue, item.name);
            RegCloseKey(key);
            HKEY data = Create(kItemsPath + u"\\" + item.key + u"\\Data\\Options");
            SetString(data, u"Owner", item.name);
            RegCloseKey(data);
            data = Create(kItemsPath + u"\\" + item.key + u"\\Data");
            SetDword(data, u"Nodes", 7);
            RegCloseKey(data);
        }
    }

    // What a finished save leaves: each placed item's tree under its
    // position, with its new colour, and nothing else.
    static DumpedTree Renumbered(const DumpedTree& stored, const std::vector<ItemPlacement>& order)
    {
        DumpedTree result{{u"", stored.at(u"")}};
        for (size_t i = 0; i < order.size(); ++i) {
            const std::u16string from = ItemKeyName(order[i].number);
            const std::u16string to = ItemKeyName(static_cast<int>(i));
            for (const auto& [path, key] : stored) {
                if (path == from || path.starts_with(from + u"\\"))
                    result[to + path.substr(from.size())] = key;
            }
            const DWORD color = order[i].color;
            result[to].values[kItemColorValue] = {REG_DWORD, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&color),
                                                                                reinterpret_cast<const BYTE*>(&color) + 4)};
        }
        return result;
    }

    // Renumbers in a child process; cutAt 0 lets it finish. Answers how the
    // child ended.
    static int RenumberInChild(const std::vector<ItemPlacement>& order, int cutAt)
    {
        const pid_t child = fork();
        if (child == 0) {
            HKEY items = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, kItemsPath.c_str(), 0, KEY_READ | KEY_WRITE, &items) != 0)
                _exit(2);
            ArmRegistryCut(cutAt);
            RenumberItems(items, order);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    static int CountRenumberingCalls(const std::vector<ItemPlacement>& order)
    {
        HKEY items = Create(kItemsPath);
        ArmRegistryCut(0);
        RenumberItems(items, order);
        const int calls = DisarmRegistryCut();
        RegCloseKey(items);
        return calls;
    }
};

TEST_F(SaveInterruptionTest, AKillAtAnyRegistryCallLosesAndDoublesNoItem)
{
    const std::vector<StoredItem> items = {{u"0", u"Clock", 0x0000FF}, {u"2", u"Agenda", 0x00FF00},
                                           {u"5", u"Notes", 0xFF0000}};
    // The last moved to the top, every colour changed.
    const std::vector<ItemPlacement> order = {{5, 0x400040}, {0, 0x808080}, {2, 0xFFFFFF}};
    StoreItems(items);
    const DumpedTree stored = Dump(kItemsPath);
    const DumpedTree renumbered = Renumbered(stored, order);
    const int calls = CountRenumberingCalls(order);
    ASSERT_EQ(Dump(kItemsPath), renumbered);
    ASSERT_GT(calls, 30);

    for (int cut = 1; cut <= calls + 1; ++cut) {
        SCOPED_TRACE("killed at registry call " + std::to_string(cut) + " of " + std::to_string(calls));
        StoreItems(items);
        const int status = RenumberInChild(order, cut);
        if (cut <= calls)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        const ItemEnumeration next;
        // Before the first call nothing has changed; after it, the save is
        // finished as it would have ended.
        const DumpedTree& expected = cut == 1 ? stored : renumbered;
        EXPECT_EQ(Dump(kItemsPath), expected);
        const std::vector<INT> numbers = cut == 1 ? std::vector<INT>{0, 2, 5} : std::vector<INT>{0, 1, 2};
        EXPECT_EQ(next.Numbers(), numbers);
        if (HasFailure())
            break;
    }
}

// A record that cannot say where items go is dropped, and the items stay as
// they are.
TEST_F(SaveInterruptionTest, ADamagedRecordIsDroppedAndTheItemsStay)
{
    StoreItems({{u"0", u"Clock", 0x0000FF}, {u"_1", u"Agenda", 0x00FF00}});
    HKEY key = Create(kItemsPath);
    const DWORD truncated[] = {1, 5, 0};  // five placements announced, none there
    SetBytes(key, kItemsRenumberingValue, REG_BINARY, truncated, sizeof truncated);
    RegCloseKey(key);
    DumpedTree expected = Dump(kItemsPath);
    expected[u""].values.erase(kItemsRenumberingValue);

    const ItemEnumeration next;
    EXPECT_EQ(Dump(kItemsPath), expected);
}

}  // namespace
}  // namespace vantoro::test
