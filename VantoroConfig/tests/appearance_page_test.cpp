// The Appearance page: what it shows for what is stored, what closing the
// sheet stores, and where its controls go when the device turns.
#include "sheet_driver.h"

#include <map>
#include <string>

namespace vantoro::test {
namespace {

using AppearancePageTest = AppletTest;

// What the page's controls show: the lists' selected entries, the boxes'
// checks.
struct Shown {
    LRESULT tabSize, tabAlignment;
    LRESULT disabled, autoHide, animations;
    bool operator==(const Shown&) const = default;
};

Shown ShownOn(HWND page)
{
    auto get = [page](int id, UINT message) { return SendDlgItemMessageW(page, id, message, 0, 0); };
    return {get(IDC_TAB_SIZE, CB_GETCURSEL), get(IDC_TAB_ALIGNMENT, CB_GETCURSEL), get(IDC_DISABLE, BM_GETCHECK),
            get(IDC_AUTO_HIDE, BM_GETCHECK), get(IDC_ENABLE_ANIMATIONS, BM_GETCHECK)};
}

std::string Describe(const Shown& s)
{
    return "size " + std::to_string(s.tabSize) + ", alignment " + std::to_string(s.tabAlignment) + ", disabled " +
           std::to_string(s.disabled) + ", auto hide " + std::to_string(s.autoHide) + ", animations " +
           std::to_string(s.animations);
}

// The five values as stored; a missing one reads as "missing".
std::map<std::u16string, std::string> Stored()
{
    std::map<std::u16string, std::string> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (const WCHAR* name : {kTabSizeValue, kTabAlignmentValue, kDisabledValue, kAutoCloseValue,
                              kEnableScrollAnimationValue}) {
        DWORD value = 0, size = sizeof value, type = 0;
        const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        values[name] = result != ERROR_SUCCESS ? "missing"
                       : type != REG_DWORD     ? "not a DWORD"
                                               : std::to_string(value);
    }
    RegCloseKey(key);
    return values;
}

std::map<std::u16string, std::string> Values(DWORD tabSize, DWORD tabAlignment, DWORD disabled, DWORD autoClose,
                                              DWORD animations)
{
    return {{kTabSizeValue, std::to_string(tabSize)},
            {kTabAlignmentValue, std::to_string(tabAlignment)},
            {kDisabledValue, std::to_string(disabled)},
            {kAutoCloseValue, std::to_string(autoClose)},
            {kEnableScrollAnimationValue, std::to_string(animations)}};
}

struct Row {
    const char* name;
    std::map<const WCHAR*, DWORD> before;  // stored before the sheet opens
    std::function<void(HWND page)> change;
    Shown shown;                           // before the change
    std::map<std::u16string, std::string> after;
};

TEST_F(AppearancePageTest, ThePageShowsWhatIsStoredAndClosingStoresAllFive)
{
    const Shown defaults{1, 0, BST_UNCHECKED, BST_CHECKED, BST_CHECKED};
    const Row rows[] = {
        {"empty registry: Medium, Left, enabled, auto hide, animations", {}, nullptr, defaults,
         Values(1, 0, 0, 1, 1)},
        {"AutoClose 2 shows checked and is stored back as 1", {{kAutoCloseValue, 2}}, nullptr, defaults,
         Values(1, 0, 0, 1, 1)},
        {"TabSize 5 selects no size and is stored as the no-selection index",
         {{kTabSizeValue, 5}},
         nullptr,
         {CB_ERR, 0, BST_UNCHECKED, BST_CHECKED, BST_CHECKED},
         Values(0xFFFFFFFF, 0, 0, 1, 1)},
        {"choosing Right and Large", {}, [](HWND page) {
             SendDlgItemMessageW(page, IDC_TAB_ALIGNMENT, CB_SETCURSEL, 1, 0);
             SendDlgItemMessageW(page, IDC_TAB_SIZE, CB_SETCURSEL, 2, 0);
         }, defaults, Values(2, 1, 0, 1, 1)},
        {"stored values shown as they are, switching off",
         {{kTabSizeValue, 0}, {kTabAlignmentValue, 1}, {kAutoCloseValue, 0}, {kEnableScrollAnimationValue, 0}},
         [](HWND page) { CheckDlgButton(page, IDC_DISABLE, BST_CHECKED); },
         {0, 1, BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED},
         Values(0, 1, 1, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearSettings();
        for (const auto& [name, value] : row.before)
            ASSERT_TRUE(StoreSetting(name, value));
        Shown shown{};
        Step([&] {
            shown = ShownOn(Page());
            if (row.change)
                row.change(Page());
            PressOk();
        });
        EXPECT_TRUE(ShowSettingsSheet(nullptr, 0));
        EXPECT_EQ(shown, row.shown) << Describe(shown);
        EXPECT_EQ(Stored(), row.after);
    }
}

// Cancelling stores as well: the page has no separate apply.
TEST_F(AppearancePageTest, CancellingTheSheetStoresWhatThePageShows)
{
    Step([&] {
        SendDlgItemMessageW(Page(), IDC_TAB_SIZE, CB_SETCURSEL, 0, 0);
        SendMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    EXPECT_TRUE(ShowSettingsSheet(nullptr, 0));
    EXPECT_EQ(Stored(), Values(0, 0, 0, 1, 1));
}

// A page never shown stores nothing.
TEST_F(AppearancePageTest, ASheetClosedOnItemsLeavesTheAppearanceValuesAlone)
{
    Step([] { PressOk(); });
    EXPECT_TRUE(ShowSettingsSheet(nullptr, 1));
    EXPECT_TRUE(Stored().empty()) << "the settings key was not even created";
}

// Turned from 240 x 320 to 320 x 240 and back: the labels stay at the left
// ("Tab Size" is not registered and does not move at all), the lists and the
// upper boxes stretch to the right edge, "Disable Vantoro" keeps its
// distance to the bottom edge.
TEST_F(AppearancePageTest, TurningTheDeviceKeepsEachControlAgainstItsEdges)
{
    TurnedLayout layout;
    ASSERT_EQ(CeGetOrientation(), 0u);
    StepsTurningTheDevice(Page,
                          {IDC_ENABLE_ANIMATIONS, IDC_AUTO_HIDE, IDC_TAB_ALIGNMENT_LABEL, IDC_TAB_ALIGNMENT,
                           IDC_TAB_SIZE_LABEL, IDC_TAB_SIZE, IDC_DISABLE},
                          layout, PressOk);
    EXPECT_TRUE(ShowSettingsSheet(nullptr, 0));
    const LONG dw = layout.WidthChange(), dh = layout.HeightChange();
    ASSERT_EQ(dw, 80) << "the page is as wide as the screen";
    ASSERT_LT(dh, 0);
    auto& was = layout.upright;
    layout.Check({
        {IDC_ENABLE_ANIMATIONS, MoveEdges(was[IDC_ENABLE_ANIMATIONS], 0, 0, dw, 0)},
        {IDC_AUTO_HIDE, MoveEdges(was[IDC_AUTO_HIDE], 0, 0, dw, 0)},
        {IDC_TAB_ALIGNMENT_LABEL, was[IDC_TAB_ALIGNMENT_LABEL]},
        {IDC_TAB_ALIGNMENT, MoveEdges(was[IDC_TAB_ALIGNMENT], 0, 0, dw, 0)},
        {IDC_TAB_SIZE_LABEL, was[IDC_TAB_SIZE_LABEL]},
        {IDC_TAB_SIZE, MoveEdges(was[IDC_TAB_SIZE], 0, 0, dw, 0)},
        {IDC_DISABLE, MoveEdges(was[IDC_DISABLE], 0, dh, dw, dh)},
    });
}

}  // namespace
}  // namespace vantoro::test
