// The "Add Plugin" dialog on its own: what it lists, what each way of
// closing it chooses, and its one list as the device turns.
#include "sheet_driver.h"

#include <string>
#include <vector>

namespace vantoro::test {
namespace {

// Offered in this order by discovery: the dialog sorts them.
class AddPluginDialogTest : public AppletTest {
protected:
    void SetUp() override
    {
        AppletTest::SetUp();
        clock_ = OfferedPlugin(u"Clock", u"clock.dll", 7);
        agenda_ = OfferedPlugin(u"Agenda", u"agenda.dll", 3);
        g_discovered.available = {clock_, agenda_};
    }
    void TearDown() override
    {
        ReleaseDiscoveredPlugins();
        g_chosenPlugin = nullptr;
        AppletTest::TearDown();
    }
    static HWND Dialog() { return GetActiveWindow(); }
    static HWND List() { return GetDlgItem(Dialog(), IDC_PLUGIN_LIST); }

    AvailablePlugin* clock_ = nullptr;
    AvailablePlugin* agenda_ = nullptr;
};

std::u16string EntryText(HWND list, int index)
{
    WCHAR text[64] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(AddPluginDialogTest, ListsTheOfferedPluginsByNameWithTheirRecords)
{
    std::vector<std::u16string> names;
    std::vector<LRESULT> records;
    LRESULT height = 0, plainHeight = 0;
    DWORD exStyle = 0;
    RECT placed{};
    Step([&] {
        for (int i = 0; i < SendMessageW(List(), LB_GETCOUNT, 0, 0); ++i) {
            names.push_back(EntryText(List(), i));
            records.push_back(SendMessageW(List(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        }
        height = SendMessageW(List(), LB_GETITEMHEIGHT, 0, 0);
        // A list box of the same font, as the template would have made it.
        HWND plain = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD, 0, 0, 50, 50, Dialog(), nullptr, nullptr, nullptr);
        SendMessageW(plain, WM_SETFONT, SendMessageW(Dialog(), WM_GETFONT, 0, 0), FALSE);
        plainHeight = SendMessageW(plain, LB_GETITEMHEIGHT, 0, 0);
        DestroyWindow(plain);
        exStyle = static_cast<DWORD>(GetWindowLongW(Dialog(), GWL_EXSTYLE));
        GetWindowRect(Dialog(), &placed);
        SendMessageW(Dialog(), WM_COMMAND, IDM_CANCEL, 0);
    });
    EXPECT_EQ(ShowAddPluginDialog(nullptr), IDCANCEL);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Agenda", u"Clock"}));
    EXPECT_EQ(records, (std::vector<LRESULT>{reinterpret_cast<LRESULT>(agenda_), reinterpret_cast<LRESULT>(clock_)}));
    EXPECT_EQ(height, static_cast<LRESULT>(plainHeight * 1.5)) << "one and a half times as high";
    EXPECT_TRUE(exStyle & WS_EX_CAPTIONOKBTN) << "the shell's ok button";
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.right, ce::test::InProcessDevice::kWidth) << "full screen";
    EXPECT_GT(placed.top, 0) << "below the taskbar";
    EXPECT_LT(placed.bottom, ce::test::InProcessDevice::kHeight) << "above the soft keys";
}

// "Save" and the shell's ok choose the selected entry, and nothing without
// one; "Cancel" chooses nothing even after a selection.
TEST_F(AddPluginDialogTest, OnlyAConfirmedSelectionIsChosen)
{
    const struct {
        const char* name;
        int selected;  // entry index, -1 for none
        UINT command;
        INT_PTR result;
        int chosen;  // 0 none, 1 Agenda, 2 Clock
    } cases[] = {
        {"Save with Agenda selected", 0, IDM_SAVE, IDOK, 1},
        {"ok with Clock selected", 1, IDOK, IDOK, 2},
        {"Save with nothing selected", -1, IDM_SAVE, IDCANCEL, 0},
        {"ok with nothing selected", -1, IDOK, IDCANCEL, 0},
        {"Cancel after selecting", 0, IDM_CANCEL, IDCANCEL, 0},
        {"a double click chooses nothing", 0, MAKEWPARAM(IDC_PLUGIN_LIST, LBN_DBLCLK), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_chosenPlugin = clock_;  // cleared as the dialog initialises
        bool stillOpen = false;
        Step([&] {
            SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
            SendMessageW(Dialog(), WM_COMMAND, c.command, 0);
            stillOpen = GetActiveWindow() == Dialog() && IsWindowVisible(Dialog());
        });
        if (c.result == 0) {
            // The dialog stays: end it with Cancel and look at the choice.
            Step([&] { SendMessageW(Dialog(), WM_COMMAND, IDM_CANCEL, 0); });
            EXPECT_EQ(ShowAddPluginDialog(nullptr), IDCANCEL);
            EXPECT_TRUE(stillOpen);
        } else {
            EXPECT_EQ(ShowAddPluginDialog(nullptr), c.result);
        }
        const AvailablePlugin* expected[] = {nullptr, agenda_, clock_};
        EXPECT_EQ(g_chosenPlugin, expected[c.chosen]);
    }
}

TEST_F(AddPluginDialogTest, WithNothingDiscoveredTheListIsEmptyAndSaveChoosesNothing)
{
    ReleaseDiscoveredPlugins();
    LRESULT count = -1;
    Step([&] {
        count = SendMessageW(List(), LB_GETCOUNT, 0, 0);
        SendMessageW(Dialog(), WM_COMMAND, IDM_SAVE, 0);
    });
    EXPECT_EQ(ShowAddPluginDialog(nullptr), IDCANCEL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(g_chosenPlugin, nullptr);
}

// The dialog follows the screen; its list keeps its margins on all sides.
TEST_F(AddPluginDialogTest, TurningTheDeviceStretchesTheListBothWays)
{
    TurnedLayout layout;
    StepsTurningTheDevice(Dialog, {IDC_PLUGIN_LIST}, layout,
                          [] { SendMessageW(Dialog(), WM_COMMAND, IDM_CANCEL, 0); });
    EXPECT_EQ(ShowAddPluginDialog(nullptr), IDCANCEL);
    const LONG dw = layout.WidthChange(), dh = layout.HeightChange();
    ASSERT_EQ(dw, 80);
    ASSERT_LT(dh, 0);
    layout.Check({{IDC_PLUGIN_LIST, MoveEdges(layout.upright[IDC_PLUGIN_LIST], 0, 0, dw, dh)}});
}

}  // namespace
}  // namespace vantoro::test
