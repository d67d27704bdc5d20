// The item store behind the Items page on a device: the rows loaded from the
// item keys, adding, removing, the save on close, and plugin options.
#include "ItemList.h"
#include "installed_plugins.h"
#include "registry_dump.h"
#include "sheet_driver.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vantoro::test {
namespace {

const std::u16string kItemsPath = std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName;

std::u16string ItemPath(const std::u16string& key)
{
    return kItemsPath + u"\\" + key;
}

// What a list row shows and carries.
struct Row {
    INT itemNumber;
    std::u16string text;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << row.itemNumber << ", \"" << ce::ToUtf8(row.text) << "\"}";
}

class ItemListTest : public AppletTest {
protected:
    void SetUp() override
    {
        AppletTest::SetUp();
        InstallPluginsOnce();
        InitCommonControls();
        page_ = Keep(ce::test::CreateLogWindow(0, 0, 240, 320));
        listView_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0,
                                    200, 200, page_, reinterpret_cast<HMENU>(IDC_ITEM_LIST), nullptr, nullptr);
        const int size = GetSystemMetrics(SM_CXSMICON);
        images_ = ImageList_Create(size, size, 0, 5, 5);
        SendMessageW(listView_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    }
    void TearDown() override
    {
        // What the page's closing would do, for rows a test left.
        if (listView_ && SendMessageW(listView_, LVM_GETITEMCOUNT, 0, 0) > 0)
            SaveItemsOnClose(listView_);
        AppletTest::TearDown();
    }

    // An item key with all four values, a "Data" subkey holding one value
    // and a subkey of its own.
    static void StoreNamedItem(const std::u16string& key, const std::u16string& name, DWORD pluginId = 3,
                               COLORREF color = 0x0000FF, const std::u16string& assembly = kTestPluginModuleName)
    {
        ASSERT_TRUE(StoreItem({key, assembly, pluginId, color, false}));
        ASSERT_TRUE(StoreDword(ItemPath(key) + u"\\Data", u"Nodes", 3));
        ASSERT_TRUE(StoreDword(ItemPath(key) + u"\\Data\\Deep", u"Level", 2));
        HKEY item = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ItemPath(key).c_str(), 0, KEY_ALL_ACCESS, &item), ERROR_SUCCESS);
        RegSetValueExW(item, kItemNameValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(item);
    }

    static void StoreSettingsKey() { ASSERT_TRUE(StoreSetting(kTabSizeValue, 1)); }

    ItemRow* RowAt(int position) const
    {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = position;
        SendMessageW(listView_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return reinterpret_cast<ItemRow*>(item.lParam);
    }

    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        const LRESULT count = SendMessageW(listView_, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            WCHAR text[100] = {};
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_TEXT;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = 100;
            SendMessageW(listView_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            const auto* row = reinterpret_cast<const ItemRow*>(item.lParam);
            EXPECT_EQ(std::u16string(row->name), text);
            rows.push_back({row->itemNumber, text});
        }
        return rows;
    }

    // Moves a row as the page's Move buttons do: out, and in again at `to`.
    void MoveRow(int from, int to)
    {
        ItemRow* row = RowAt(from);
        SendMessageW(listView_, LVM_DELETEITEM, from, 0);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = to;
        item.pszText = row->name;
        item.lParam = reinterpret_cast<LPARAM>(row);
        SendMessageW(listView_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }

    void Load() { LoadItemList(listView_, images_, numbers_); }

    ItemRow* Add(INT pluginId)
    {
        WCHAR name[] = u"Test Plugin";
        WCHAR file[] = u"testplugin.dll";
        const AvailablePlugin plugin{name, file, nullptr, pluginId};
        return AddItem(plugin, listView_, images_, numbers_);
    }

    static DWORD OptionsShown(INT itemNumber)
    {
        DWORD shown = 0;
        RegistryGetDWORD(HKEY_CURRENT_USER, (ItemPath(ItemKeyName(itemNumber)) + u"\\Data").c_str(),
                         kTestPluginValueOptionsShown, &shown);
        return shown;
    }

    HWND page_ = nullptr;
    HWND listView_ = nullptr;
    HIMAGELIST images_ = nullptr;
    ItemNumbers numbers_;
};

TEST_F(ItemListTest, LoadingListsTheStoredKeysInAscendingNumber)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> keys;
        std::vector<Row> rows;
        INT highest;
    };
    const Case cases[] = {
        {"0, 5 and 2", {u"0", u"5", u"2"}, {{0, u"item 0"}, {2, u"item 2"}, {5, u"item 5"}}, 5},
        {"100 ends the listing: it and the keys after it are left out", {u"0", u"100", u"5"}, {{0, u"item 0"}}, 0},
        {"x7 reads as item 0", {u"0", u"x7"}, {{0, u"item 0"}, {0, u"item 0"}}, 0},
        {"a key that cannot be read as its number gives no row, but raises the highest", {u"07", u"3"},
         {{3, u"item 3"}}, 7},
        {"no items key", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSettings();
        StoreSettingsKey();
        for (const std::u16string& key : c.keys)
            StoreNamedItem(key, u"item " + key);
        numbers_ = {};
        Load();
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(numbers_.highest, c.highest);
        EXPECT_EQ(ImageList_GetImageCount(images_), int(c.rows.size()));
        // The rows are the page's until it closes; these go unsaved.
        for (int i = 0; i < int(c.rows.size()); ++i)
            delete RowAt(i);
        SendMessageW(listView_, LVM_DELETEALLITEMS, 0, 0);
        ImageList_RemoveAll(images_);
    }
}

// The colour at the middle of the swatch of the row at `position`.
COLORREF SwatchColour(HWND listView, HIMAGELIST images, int position)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = position;
    SendMessageW(listView, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const int size = GetSystemMetrics(SM_CXSMICON);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(size, size, 1, 16, nullptr);
    HGDIOBJ previous = SelectObject(dc, canvas);
    ImageList_Draw(images, item.iImage, dc, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(dc, size / 2, size / 2);
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
    return colour;
}

TEST_F(ItemListTest, EachRowsSwatchShowsItsColour)
{
    const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    for (int i = 0; i < int(std::size(colours)); ++i)
        StoreNamedItem(ItemKeyName(i), u"row", 3, colours[i]);
    Load();
    for (int i = 0; i < int(std::size(colours)); ++i)
        EXPECT_EQ(SwatchColour(listView_, images_, i), colours[i]) << "row " << i;
}

TEST_F(ItemListTest, AnAssemblyOutsideThePluginsFolderOrOf100CharactersLoadsNoModule)
{
    struct Case {
        std::u16string assembly;
        DWORD pluginId;
        bool module, options;
    };
    auto wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    const Case cases[] = {
        {u"testplugin.dll", 1, true, true},
        {u"testplugin.dll", kTestPluginFirstIdWithoutOptions, true, false},
        {wide(TestPluginNameOfLength(99)), 1, true, true},
        {wide(TestPluginNameOfLength(100)), 1, false, false},
        {u"..\\plugins\\testplugin.dll", 1, false, false},
        {u"sub\\..\\testplugin.dll", 1, false, false},
        {u"/testplugin.dll", 1, false, false},
        {u"c:testplugin.dll", 1, false, false},
        {std::u16string(kVantoroPluginsFolder) + u"testplugin.dll", 1, false, false},
        {u"missing.dll", 1, false, false},
    };
    StoreSettingsKey();
    for (size_t i = 0; i < std::size(cases); ++i)
        StoreNamedItem(ItemKeyName(int(i)), u"row", cases[i].pluginId, 0, cases[i].assembly);
    Load();
    ASSERT_EQ(Rows().size(), std::size(cases)) << "every item is listed";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(ce::ToUtf8(cases[i].assembly));
        EXPECT_EQ(RowAt(int(i))->module != nullptr, cases[i].module);
        EXPECT_EQ(RowAt(int(i))->settingsProc != nullptr, cases[i].options);
    }
}

TEST_F(ItemListTest, TheSaveStoresTheRowsUnderTheirPositionsWithValuesAndDataUnchanged)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves;  // rows moved, in order
        std::vector<std::u16string> from;        // the stored key each position came from
    };
    const Case cases[] = {
        {"as listed", {}, {u"0", u"2", u"5"}},
        {"the last moved to the top", {{2, 1}, {1, 0}}, {u"5", u"0", u"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSettings();
        StoreNamedItem(u"0", u"Clock", 3, 0x0000FF);
        StoreNamedItem(u"2", u"Agenda", 4, 0x00FF00);
        StoreNamedItem(u"5", u"Notes", 3, 0xFF0000);
        std::map<std::u16string, DumpedTree> stored;
        for (const std::u16string& key : c.from)
            stored[key] = Dump(ItemPath(key));
        Load();
        for (auto [from, to] : c.moves)
            MoveRow(from, to);

        SaveItemsOnClose(listView_);
        SendMessageW(listView_, LVM_DELETEALLITEMS, 0, 0);

        DumpedTree expected{{u"", {}}};
        for (size_t i = 0; i < c.from.size(); ++i) {
            for (const auto& [path, key] : stored[c.from[i]])
                expected[ItemKeyName(int(i)) + (path.empty() ? u"" : u"\\" + path)] = key;
        }
        EXPECT_EQ(Dump(kItemsPath), expected);
    }
}

// A save that ended after moving the first of two items to its temporary
// name: the page's next load finishes it and lists both once, in the saved
// order.
TEST_F(ItemListTest, LoadingFinishesASaveThatWasCutShort)
{
    StoreNamedItem(u"_0", u"Clock", 3, 0x0000FF);  // was "0", placed first
    StoreNamedItem(u"5", u"Agenda", 3, 0x00FF00);  // placed second
    const DumpedTree clock = Dump(ItemPath(u"_0"));
    DumpedTree agenda = Dump(ItemPath(u"5"));
    const DWORD record[] = {1, 2, 0, 0x0000FF, 5, 0x400040};  // first pass, two placements
    ASSERT_TRUE(StoreDword(kItemsPath, u"Unrelated", 1));
    HKEY items = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kItemsPath.c_str(), 0, KEY_ALL_ACCESS, &items), ERROR_SUCCESS);
    RegSetValueExW(items, kItemsRenumberingValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(record), sizeof record);
    RegCloseKey(items);

    Load();
    EXPECT_EQ(Rows(), (std::vector<Row>{{0, u"Clock"}, {1, u"Agenda"}}));
    const DWORD newColour = 0x400040;
    agenda[u""].values[kItemColorValue].data.assign(reinterpret_cast<const BYTE*>(&newColour),
                                                    reinterpret_cast<const BYTE*>(&newColour) + 4);
    EXPECT_EQ(Dump(ItemPath(u"0")), clock);
    EXPECT_EQ(Dump(ItemPath(u"1")), agenda);
    const DumpedTree all = Dump(kItemsPath);
    EXPECT_EQ(all.at(u"").values.size(), 1u) << "only the unrelated value stays";
    EXPECT_EQ(all.size(), clock.size() + agenda.size() + 1) << Describe(all);
}

TEST_F(ItemListTest, TheSaveStoresEachRowsColour)
{
    StoreNamedItem(u"0", u"Clock", 3, 0x0000FF);
    StoreNamedItem(u"1", u"Agenda", 3, 0x00FF00);
    Load();
    RowAt(1)->color = 0x400040;
    SaveItemsOnClose(listView_);
    SendMessageW(listView_, LVM_DELETEALLITEMS, 0, 0);
    DWORD colors[2] = {};
    for (int i = 0; i < 2; ++i)
        RegistryGetDWORD(HKEY_CURRENT_USER, ItemPath(ItemKeyName(i)).c_str(), kItemColorValue, &colors[i]);
    EXPECT_EQ(colors[0], 0x0000FFu);
    EXPECT_EQ(colors[1], 0x400040u);
}

TEST_F(ItemListTest, TheFirstAddToAnEmptyListCreatesItem1WithItsValuesAndAnEmptyData)
{
    StoreSettingsKey();
    Load();
    const ItemRow* row = Add(kTestPluginFirstIdWithoutOptions);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->itemNumber, 1);
    EXPECT_EQ(numbers_.highest, 1);
    EXPECT_EQ(Rows(), (std::vector<Row>{{1, u"Test Plugin"}}));
    EXPECT_EQ(row->settingsProc, nullptr);

    const DumpedTree item = Dump(ItemPath(u"1"));
    ASSERT_EQ(item.size(), 2u) << Describe(item);
    const DumpedKey& values = item.at(u"");
    auto text = [](const char16_t* s) {
        const auto* bytes = reinterpret_cast<const BYTE*>(s);
        return DumpedValue{REG_SZ, std::vector<BYTE>(bytes, bytes + (std::char_traits<char16_t>::length(s) + 1) * 2)};
    };
    EXPECT_EQ(values.values.at(kItemNameValue), text(u"Test Plugin"));
    EXPECT_EQ(values.values.at(kItemAssemblyValue), text(u"testplugin.dll"));
    const DWORD id = kTestPluginFirstIdWithoutOptions;
    EXPECT_EQ(values.values.at(kItemPluginIdValue),
              (DumpedValue{REG_DWORD, std::vector<BYTE>(reinterpret_cast<const BYTE*>(&id),
                                                        reinterpret_cast<const BYTE*>(&id) + 4)}));
    const DumpedValue& color = values.values.at(kItemColorValue);
    ASSERT_EQ(color.type, REG_DWORD);
    ASSERT_EQ(color.data.size(), 4u);
    COLORREF stored = 0;
    std::memcpy(&stored, color.data.data(), 4);
    EXPECT_NE(std::find(std::begin(ItemColorTable), std::end(ItemColorTable), stored), std::end(ItemColorTable));
    EXPECT_EQ(values.values.size(), 4u);
    EXPECT_TRUE(item.at(u"Data").values.empty());

    // Closing renumbers it to 0.
    SaveItemsOnClose(listView_);
    SendMessageW(listView_, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_TRUE(Dump(ItemPath(u"1")).empty());
    EXPECT_EQ(Dump(ItemPath(u"0")), item);
}

TEST_F(ItemListTest, AddWithoutTheSettingsKeyAddsNothingButUsesUpTheNumber)
{
    EXPECT_EQ(Add(1), nullptr);
    EXPECT_EQ(numbers_.highest, 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Dump(kSettingsKeyPath).empty());
}

TEST_F(ItemListTest, OptionsOnItem4HandOverItsDataKeyCreatedWhenMissing)
{
    ASSERT_TRUE(StoreItem({u"4", kTestPluginModuleName, DWORD(kTestPluginFirstId), 0, false}));
    Load();
    ItemRow* row = RowAt(0);
    ASSERT_NE(row->settingsProc, nullptr);
    ShowPluginOptions(*row, page_);
    EXPECT_EQ(OptionsShown(4), 1u);
    ShowPluginOptions(*row, page_);
    EXPECT_EQ(OptionsShown(4), 2u);
}

TEST_F(ItemListTest, OptionsAfterAddOpenOnTheNewItemsDataKey)
{
    ASSERT_TRUE(StoreItem({u"4", kTestPluginModuleName, DWORD(kTestPluginFirstId), 0, true}));
    Load();
    ItemRow* withOptions = Add(kTestPluginFirstId + 1);
    ASSERT_NE(withOptions, nullptr);
    EXPECT_EQ(withOptions->itemNumber, 5);
    ASSERT_NE(withOptions->settingsProc, nullptr);
    ShowPluginOptions(*withOptions, page_);
    EXPECT_EQ(OptionsShown(5), 1u);
    EXPECT_EQ(OptionsShown(4), 0u);

    ItemRow* without = Add(kTestPluginFirstIdWithoutOptions);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->itemNumber, 6);
    EXPECT_EQ(without->settingsProc, nullptr);
    ShowPluginOptions(*without, page_);
    EXPECT_EQ(Dump(ItemPath(u"6") + u"\\Data"), (DumpedTree{{u"", {}}}));
    EXPECT_EQ(Rows(), (std::vector<Row>{{4, u""}, {5, u"Test Plugin"}, {6, u"Test Plugin"}}));
}

TEST_F(ItemListTest, RemoveDeletesTheItemsTreeAndCountsAMissingKeyAsRemoved)
{
    StoreNamedItem(u"2", u"Agenda");
    StoreNamedItem(u"3", u"Clock");
    Load();
    const DumpedTree other = Dump(ItemPath(u"3"));
    ItemRow* row = RowAt(0);
    EXPECT_TRUE(RemoveItem(*row));
    EXPECT_TRUE(Dump(ItemPath(u"2")).empty());
    EXPECT_TRUE(RemoveItem(*row)) << "already gone";
    EXPECT_EQ(Dump(ItemPath(u"3")), other);

    ClearSettings();
    EXPECT_FALSE(RemoveItem(*RowAt(1))) << "no settings key";
}

TEST_F(ItemListTest, TheDataKeyPathOfItem10)
{
    WCHAR path[MAX_PATH] = {};
    BuildItemDataKeyPath(path, MAX_PATH, 10);
    EXPECT_EQ(std::u16string(path), u"ControlPanel\\Vantoro\\Items\\10\\Data");
    WCHAR small[20] = {u'x'};
    BuildItemDataKeyPath(small, std::size(small), 10);
    EXPECT_EQ(std::u16string(small), u"") << "a cut path would name another key";
}

TEST_F(ItemListTest, TheColourTable)
{
    EXPECT_EQ(ItemColorTable[26], 0xFF0000u);
    EXPECT_EQ(ItemColorTable[36], 0x400040u);
    EXPECT_EQ(ItemColorTable[37], 0x400040u);
    EXPECT_EQ(ItemColorTable[47], 0xFFFFFFu);
    const COLORREF random = RandomItemColor();
    EXPECT_NE(std::find(std::begin(ItemColorTable), std::end(ItemColorTable), random), std::end(ItemColorTable));
}

}  // namespace
}  // namespace vantoro::test
