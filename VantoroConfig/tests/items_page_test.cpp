// The Items page: which buttons a selected row allows, how the colour list
// follows the row and changes it, moving and adding rows, and where the
// controls go when the device turns.
#include "ItemList.h"
#include "installed_plugins.h"
#include "sheet_driver.h"

#include <map>
#include <string>
#include <vector>

namespace vantoro::test {
namespace {

// Test plugin ids with and without an options procedure.
constexpr INT kWithOptions = kTestPluginFirstId;
constexpr INT kWithoutOptions = kTestPluginFirstIdWithoutOptions;

struct StoredItem {
    const char16_t* key;
    const char16_t* name;
    INT pluginId;
    COLORREF color;
};

std::u16string ItemKeyPath(std::u16string_view key)
{
    return std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\" + std::u16string(key);
}

bool StoreNamedItem(const StoredItem& item)
{
    if (!StoreItem({item.key, kTestPluginModuleName, static_cast<DWORD>(item.pluginId), item.color}))
        return false;
    const std::u16string path = ItemKeyPath(item.key);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    const std::u16string name = item.name;
    const LONG result = RegSetValueExW(key, kItemNameValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                                       static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

HWND ListView() { return GetDlgItem(AppletTest::Page(), IDC_ITEM_LIST); }
HWND ColorList() { return GetDlgItem(AppletTest::Page(), IDC_COLOR_LIST); }

ItemRow* RowRecord(int index)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    SendMessageW(ListView(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return reinterpret_cast<ItemRow*>(item.lParam);
}

std::vector<std::u16string> RowNames()
{
    std::vector<std::u16string> names;
    const auto count = static_cast<int>(SendMessageW(ListView(), LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        names.emplace_back(RowRecord(i)->name);
    return names;
}

// A person's tap on the middle of a row.
void TapRow(int index)
{
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(ListView(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)));
    MapWindowPoints(ListView(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    const int x = (row.left + row.right) / 2, y = (row.top + row.bottom) / 2;
    CeInjectPen(x, y, TRUE);
    CeInjectPen(x, y, FALSE);
    // Input comes after posted messages: handled here, before the next step.
    ce::test::Settle();
}

void Click(int id)
{
    SendMessageW(AppletTest::Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(AppletTest::Page(), id)));
}

// The colour list's pick of an entry, as its notification reaches the page.
void PickColor(int entry)
{
    SendMessageW(ColorList(), LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(AppletTest::Page(), WM_COMMAND, MAKEWPARAM(IDC_COLOR_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(ColorList()));
}

// The controls a row's selection decides, enabled or not.
struct Enabling {
    bool options, up, down, remove, colors;
    bool operator==(const Enabling&) const = default;
};

Enabling EnablingShown()
{
    auto on = [](int id) { return IsWindowEnabled(GetDlgItem(AppletTest::Page(), id)) != FALSE; };
    return {on(IDC_OPTIONS), on(IDC_MOVE_UP), on(IDC_MOVE_DOWN), on(IDC_REMOVE), on(IDC_COLOR_LIST)};
}

std::string Describe(const Enabling& e)
{
    return std::string("options ") + (e.options ? "on" : "off") + ", up " + (e.up ? "on" : "off") + ", down " +
           (e.down ? "on" : "off") + ", remove " + (e.remove ? "on" : "off") + ", colours " +
           (e.colors ? "on" : "off");
}

// What a swatch of the image list shows, against what a 16-bit swatch of
// `color` shows, both read the same way.
COLORREF PixelOf(HIMAGELIST images, int image, const COLORREF* color)
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(size, size, 1, 16, nullptr);
    HGDIOBJ previous = SelectObject(memory, canvas);
    if (color) {
        const RECT whole{0, 0, size, size};
        HBRUSH brush = CreateSolidBrush(*color);
        FillRect(memory, &whole, brush);
        DeleteObject(brush);
    } else {
        ImageList_Draw(images, image, memory, 0, 0, ILD_NORMAL);
    }
    const COLORREF pixel = GetPixel(memory, size / 2, size / 2);
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    return pixel;
}

COLORREF SwatchShown(int index)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    SendMessageW(ListView(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(ListView(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    return PixelOf(images, item.iImage, nullptr);
}

COLORREF SwatchOf(COLORREF color) { return PixelOf(nullptr, 0, &color); }

std::u16string StoredName(const char16_t* key)
{
    const std::u16string path = ItemKeyPath(key);
    WCHAR name[100] = {};
    DWORD size = sizeof name;
    HKEY item = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &item) != ERROR_SUCCESS)
        return u"(missing)";
    RegQueryValueExW(item, kItemNameValue, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(item);
    return name;
}

DWORD StoredColor(const char16_t* key)
{
    const std::u16string path = ItemKeyPath(key);
    DWORD color = 0, size = sizeof color;
    HKEY item = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &item) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    RegQueryValueExW(item, kItemColorValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&color), &size);
    RegCloseKey(item);
    return color;
}

class ItemsPageTest : public AppletTest {
protected:
    void SetUp() override
    {
        AppletTest::SetUp();
        InstallPluginsOnce();
    }
    void Store(std::initializer_list<StoredItem> items)
    {
        for (const StoredItem& item : items)
            ASSERT_TRUE(StoreNamedItem(item));
    }
    // The sheet on the Items page, with the steps queued before.
    void RunSheet() { EXPECT_TRUE(ShowSettingsSheet(nullptr, 1)); }
};

TEST_F(ItemsPageTest, TheRowsComeInItemOrderWithEverythingButAddDisabled)
{
    Store({{u"5", u"Clock", kWithOptions, 0xFF0000}, {u"0", u"Agenda", kWithoutOptions, 0x00FF00},
           {u"2", u"Pictures", kWithOptions, 0x0000FF}});
    std::vector<std::u16string> names;
    Enabling shown{};
    LRESULT colorEntry = -1, colorWidth = -1, itemHeight = -1;
    DWORD style = 0, exStyle = 0;
    Step([&] {
        names = RowNames();
        shown = EnablingShown();
        colorEntry = SendMessageW(ColorList(), LB_GETCURSEL, 0, 0);
        itemHeight = SendMessageW(ColorList(), LB_GETITEMHEIGHT, 0, 0);
        colorWidth = SendMessageW(ColorList(), LB_GETCOUNT, 0, 0);
        style = static_cast<DWORD>(GetWindowLongW(ListView(), GWL_STYLE));
        exStyle = static_cast<DWORD>(SendMessageW(ListView(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        PressOk();
    });
    RunSheet();
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Agenda", u"Pictures", u"Clock"}));
    EXPECT_EQ(shown, (Enabling{false, false, false, false, false})) << Describe(shown);
    EXPECT_EQ(colorEntry, 26) << "the table's blue";
    EXPECT_EQ(colorWidth, 48) << "one entry per table colour";
    EXPECT_EQ(itemHeight, 30);
    // WS_VSCROLL stays only while the rows overflow: three rows fit, and the
    // list view drops the bar, as ShowScrollBar does on the platform.
    constexpr DWORD kListStyle = 0x00A0400Du & ~DWORD{WS_VSCROLL};
    EXPECT_EQ(style & kListStyle, kListStyle) << std::hex << style;
    EXPECT_EQ(exStyle, 0x10000021u) << std::hex << exStyle;
}

// Move Up needs a row above, Move Down one below; Options a plugin that
// offers options; Remove and the colours any selected row.
TEST_F(ItemsPageTest, ASelectedRowEnablesWhatItsPlaceAndItsPluginAllow)
{
    const StoredItem three[] = {{u"0", u"First", kWithOptions, 0xFF0000},
                                {u"1", u"Middle", kWithoutOptions, 0xFF0000},
                                {u"2", u"Last", kWithOptions + 1, 0xFF0000}};
    const struct {
        const char* name;
        size_t rows;
        int tapped;
        Enabling expected;
    } cases[] = {
        {"the first of three", 3, 0, {true, false, true, true, true}},
        {"the middle one, without options", 3, 1, {false, true, true, true, true}},
        {"the last of three", 3, 2, {true, true, false, true, true}},
        {"a single row", 1, 0, {true, false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        for (size_t i = 0; i < c.rows; ++i)
            ASSERT_TRUE(StoreNamedItem(three[i]));
        Enabling shown{};
        Step([&] { TapRow(c.tapped); });
        Step([&] {
            shown = EnablingShown();
            PressOk();
        });
        RunSheet();
        EXPECT_EQ(shown, c.expected) << Describe(shown);
    }
}

TEST_F(ItemsPageTest, MoveUpOnTheSecondRowPutsItFirstAndKeepsItSelected)
{
    Store({{u"0", u"Agenda", kWithOptions, 0xFF0000}, {u"1", u"Clock", kWithOptions, 0x00FF00},
           {u"2", u"Pictures", kWithOptions, 0x0000FF}});
    std::vector<std::u16string> names;
    Enabling shown{};
    LRESULT firstState = 0, mark = -1;
    Step([&] { TapRow(1); });
    Step([&] {
        Click(IDC_MOVE_UP);
        names = RowNames();
        shown = EnablingShown();
        firstState = SendMessageW(ListView(), LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED);
        mark = SendMessageW(ListView(), LVM_GETSELECTIONMARK, 0, 0);
        // Once more: Move Up is disabled at the top, and a command that
        // arrives anyway leaves the rows as they are.
        Click(IDC_MOVE_UP);
        EXPECT_EQ(RowNames(), names);
        PressOk();
    });
    RunSheet();
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Clock", u"Agenda", u"Pictures"}));
    EXPECT_EQ((std::vector<std::u16string>{StoredName(u"0"), StoredName(u"1"), StoredName(u"2")}), names)
        << "the order stored when the sheet closes";
    EXPECT_EQ(firstState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(shown, (Enabling{true, false, true, true, true})) << Describe(shown);
}

// The colour list follows the selected row: the first entry of its colour
// counted from entry 1 (so 0x400040 is entry 36, not 37, and black wraps
// round to entry 0); a colour outside the table becomes a table colour,
// which the swatch shows at once and closing stores.
TEST_F(ItemsPageTest, TheColourListSelectsTheRowsColour)
{
    const struct {
        COLORREF stored;
        int entry;  // -1: any entry, whose colour the row then has
    } cases[] = {{0x400040, 36}, {0x000000, 0}, {0xFF0000, 26}, {0xFFFFFF, 47}, {0x123456, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.stored));
        ClearSettings();
        ASSERT_TRUE(StoreNamedItem({u"0", u"Clock", kWithOptions, c.stored}));
        LRESULT entry = -1;
        COLORREF entryColor = 0, rowColor = 0, swatch = 0, expectedSwatch = 1;
        Step([&] { TapRow(0); });
        Step([&] {
            entry = SendMessageW(ColorList(), LB_GETCURSEL, 0, 0);
            entryColor = static_cast<COLORREF>(SendMessageW(ColorList(), LB_GETITEMDATA, entry, 0));
            rowColor = RowRecord(0)->color;
            swatch = SwatchShown(0);
            expectedSwatch = SwatchOf(rowColor);
            PressOk();
        });
        RunSheet();
        if (c.entry >= 0) {
            EXPECT_EQ(entry, c.entry);
            EXPECT_EQ(rowColor, c.stored);
        } else {
            EXPECT_GE(entry, 0);
            EXPECT_NE(rowColor, c.stored) << "replaced by a table colour";
        }
        EXPECT_EQ(entryColor, rowColor);
        EXPECT_EQ(swatch, expectedSwatch) << "the swatch shows the row's colour";
        EXPECT_EQ(StoredColor(u"0"), rowColor);
    }
}

// Picking a swatch recolours the selected row and redraws only it; picking
// the colour it already has changes and redraws nothing.
TEST_F(ItemsPageTest, PickingAColourChangesTheRowOnlyWhenItDiffers)
{
    Store({{u"0", u"Agenda", kWithOptions, 0xFF0000}, {u"1", u"Clock", kWithOptions, 0xFF0000}});
    BOOL sameRedraws = TRUE, otherRedraws = FALSE;
    COLORREF sameColor = 0, otherColor = 0, otherSwatch = 0, expected = 1, untouched = 0;
    Step([&] { TapRow(1); });
    Step([&] {
        UpdateWindow(ListView());
        PickColor(26);
        RECT dirty{};
        sameRedraws = GetUpdateRect(ListView(), &dirty, FALSE);
        sameColor = RowRecord(1)->color;
        PickColor(4);
        otherRedraws = GetUpdateRect(ListView(), &dirty, FALSE);
        otherColor = RowRecord(1)->color;
        otherSwatch = SwatchShown(1);
        expected = SwatchOf(0x0000FF);
        untouched = RowRecord(0)->color;
        PressOk();
    });
    RunSheet();
    EXPECT_FALSE(sameRedraws) << "the same colour again redraws nothing";
    EXPECT_EQ(sameColor, 0xFF0000u);
    EXPECT_TRUE(otherRedraws);
    EXPECT_EQ(otherColor, 0x0000FFu) << "entry 4";
    EXPECT_EQ(otherSwatch, expected);
    EXPECT_EQ(untouched, 0xFF0000u);
    EXPECT_EQ(StoredColor(u"1"), 0x0000FFu) << "stored when the sheet closes";
}

uint16_t Rgb565(COLORREF color)
{
    return static_cast<uint16_t>(((GetRValue(color) >> 3) << 11) | ((GetGValue(color) >> 2) << 5) |
                                 (GetBValue(color) >> 3));
}

// The colour list draws its selected entry as a swatch inset by 3 pixels in
// a band of the highlight colour.
TEST_F(ItemsPageTest, TheColourListDrawsTheSelectedSwatchInItsBand)
{
    Store({{u"0", u"Agenda", kWithOptions, 0x0000FF}});
    uint16_t centre = 0, band = 0, inset = 0;
    Step([&] { TapRow(0); });
    Step([&] {
        RECT entry{};
        const LRESULT selected = SendMessageW(ColorList(), LB_GETCURSEL, 0, 0);
        SendMessageW(ColorList(), LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&entry));
        MapWindowPoints(ColorList(), nullptr, reinterpret_cast<POINT*>(&entry), 2);
        centre = ce::test::PaintedPixel((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        band = ce::test::PaintedPixel(entry.left + 1, entry.top + 1);
        inset = ce::test::PaintedPixel(entry.left + 3, entry.top + 3);
        PressOk();
    });
    RunSheet();
    EXPECT_EQ(centre, Rgb565(0x0000FF)) << "entry 4's red";
    EXPECT_EQ(band, Rgb565(GetSysColor(COLOR_HIGHLIGHT))) << "the selected entry's band";
    EXPECT_EQ(inset, centre) << "the swatch begins 3 pixels in";
}

DWORD DataValue(int itemNumber, const WCHAR* name)
{
    WCHAR path[MAX_PATH];
    BuildItemDataKeyPath(path, MAX_PATH, itemNumber);
    HKEY key = nullptr;
    DWORD value = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    RegistryGetDWORD(key, nullptr, name, &value);
    RegCloseKey(key);
    return value;
}

bool ItemKeyExists(int itemNumber)
{
    const std::u16string path = ItemKeyPath(ItemKeyName(itemNumber));
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Options hands the plugin's procedure the "Data" key of the row's item,
// created when it was missing.
TEST_F(ItemsPageTest, OptionsShowsThePluginsOptionsOnItsItemsDataKey)
{
    ASSERT_TRUE(StoreItem({u"4", kTestPluginModuleName, kWithOptions, 0xFF0000, false}));
    DWORD shown = 0;
    Step([&] { TapRow(0); });
    Step([&] {
        Click(IDC_OPTIONS);
        shown = DataValue(4, kTestPluginValueOptionsShown);
        PressOk();
    });
    RunSheet();
    EXPECT_EQ(shown, 1u);
}

// Remove deletes the item's key tree at once and its row with it.
TEST_F(ItemsPageTest, RemoveDeletesTheItemAndItsRow)
{
    Store({{u"0", u"Agenda", kWithOptions, 0xFF0000}, {u"1", u"Clock", kWithOptions, 0x00FF00}});
    std::vector<std::u16string> names;
    bool keyLeft = true;
    Step([&] { TapRow(0); });
    Step([&] {
        Click(IDC_REMOVE);
        names = RowNames();
        keyLeft = ItemKeyExists(0);
        PressOk();
    });
    RunSheet();
    EXPECT_EQ(names, std::vector<std::u16string>{u"Clock"});
    EXPECT_FALSE(keyLeft);
}

// Plugins that discovery would have found in the test plugin module; the
// sheet releases them when it closes, so each sheet is offered them anew.
class ItemsPageAddTest : public ItemsPageTest {
protected:
    static void Offer()
    {
        for (INT id : {kWithOptions, kWithoutOptions})
            g_discovered.available.push_back(
                OfferedPlugin(id == kWithOptions ? u"With Options" : u"Without Options", kTestPluginModuleName, id));
    }
    void TearDown() override
    {
        ReleaseDiscoveredPlugins();
        ItemsPageTest::TearDown();
    }
    // Add pressed; the dialog runs its own loop, where the next step runs.
    void PressAdd()
    {
        Step([] {
            PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(Page(), IDC_ADD)));
        });
    }
    static void ChooseInDialog(const WCHAR* name, UINT command)
    {
        HWND dialog = GetActiveWindow();
        if (name)
            SendDlgItemMessageW(dialog, IDC_PLUGIN_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(name));
        SendMessageW(dialog, WM_COMMAND, command, 0);
    }
};

// The chosen plugin is appended as a new item, numbered above every other,
// and its options come up at once when it has any; "Cancel" or "Save" with
// nothing selected adds nothing.
TEST_F(ItemsPageAddTest, AddAppendsTheChosenPluginAndShowsItsOptions)
{
    const struct {
        const char* name;
        const WCHAR* chosen;
        UINT command;
        bool added;
        DWORD optionsShown;
    } cases[] = {
        {"Save with options", u"With Options", IDM_SAVE, true, 1},
        {"ok without options", u"Without Options", IDOK, true, 0},
        {"Save with nothing selected", nullptr, IDM_SAVE, false, 0},
        {"Cancel after selecting", u"With Options", IDM_CANCEL, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        Store({{u"3", u"Agenda", kWithoutOptions, 0xFF0000}});
        std::vector<std::u16string> names;
        int number = -1;
        DWORD shown = 0;
        bool optionsEnabled = false;
        Offer();
        PressAdd();
        Step([&] { ChooseInDialog(c.chosen, c.command); });
        Step([&] {
            names = RowNames();
            if (names.size() == 2) {
                number = RowRecord(1)->itemNumber;
                shown = DataValue(number, kTestPluginValueOptionsShown);
                TapRow(1);
                optionsEnabled = IsWindowEnabled(GetDlgItem(Page(), IDC_OPTIONS)) != FALSE;
            }
            PressOk();
        });
        RunSheet();
        if (!c.added) {
            EXPECT_EQ(names, std::vector<std::u16string>{u"Agenda"});
            continue;
        }
        EXPECT_EQ(names, (std::vector<std::u16string>{u"Agenda", c.chosen}));
        EXPECT_GT(number, 3) << "above the highest number in use";
        EXPECT_EQ(shown, c.optionsShown);
        EXPECT_EQ(optionsEnabled, c.optionsShown != 0);
    }
}

// Turned from 240 x 320 to 320 x 240 and back: the list stretches both ways
// (its column keeps its width), the four row buttons keep to the top right,
// Add to the bottom right, and the colour list stretches along the bottom.
TEST_F(ItemsPageTest, TurningTheDeviceKeepsEachControlAgainstItsEdges)
{
    TurnedLayout layout;
    LRESULT uprightColumn = 0, turnedColumn = 0;
    StepsTurningTheDevice(
        Page, {IDC_ITEM_LIST, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_REMOVE, IDC_OPTIONS, IDC_COLOR_LIST, IDC_ADD}, layout,
        PressOk, [&](Turn turn) {
            const LRESULT width = SendMessageW(ListView(), LVM_GETCOLUMNWIDTH, 0, 0);
            (turn == Turn::Upright ? uprightColumn : turnedColumn) = width;
        });
    RunSheet();
    const LONG dw = layout.WidthChange(), dh = layout.HeightChange();
    ASSERT_EQ(dw, 80);
    ASSERT_LT(dh, 0);
    auto& was = layout.upright;
    std::map<int, RECT> expected{
        {IDC_ITEM_LIST, MoveEdges(was[IDC_ITEM_LIST], 0, 0, dw, dh)},
        {IDC_COLOR_LIST, MoveEdges(was[IDC_COLOR_LIST], 0, dh, dw, dh)},
        {IDC_ADD, MoveEdges(was[IDC_ADD], dw, dh, dw, dh)},
    };
    for (int id : {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_REMOVE, IDC_OPTIONS})
        expected[id] = MoveEdges(was[id], dw, 0, dw, 0);
    layout.Check(expected);
    EXPECT_GT(uprightColumn, 0);
    EXPECT_EQ(turnedColumn, uprightColumn) << "the column keeps its first width";
}

}  // namespace
}  // namespace vantoro::test
