// Keyboard navigation in a dialog, as a table: from a control, a key (with
// Shift or not) moves the focus or sends a command.
#include "dialog_fixture.h"

namespace ce::test {
namespace {

// Ordinals of the predefined Button and Static classes, written in an item's class field.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr int kCheck = 101, kRadio1 = 102, kRadio2 = 103, kRadioOff = 104, kRadio3 = 105;

// A label; a check box; a group of automatic radio buttons with a disabled
// one; OK (the default button) and Cancel.
std::vector<uint8_t> NavigationTemplate()
{
    TemplateWriter w;
    w.Header(WS_POPUP | DS_SETFONT, 8, 0, 0, 150, 100, u"Keys");
    // The label has no WS_TABSTOP, so Tab never lands on it.
    w.Item(SS_LEFT, 4, 4, 60, 8, 10, kStaticClass, u"Choose:");
    // WS_GROUP gives the check box a group of its own, which is why an arrow on it stays put.
    w.Item(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 14, 80, 10, kCheck, kButtonClass, u"Check");
    w.Item(BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 26, 80, 10, kRadio1, kButtonClass, u"One");
    w.Item(BS_AUTORADIOBUTTON, 4, 38, 80, 10, kRadio2, kButtonClass, u"Two");
    // A disabled button inside the radio group, for the rows whose arrows must skip it.
    w.Item(BS_AUTORADIOBUTTON | WS_DISABLED, 4, 50, 80, 10, kRadioOff, kButtonClass, u"Off");
    w.Item(BS_AUTORADIOBUTTON, 4, 62, 80, 10, kRadio3, kButtonClass, u"Three");
    // OK's WS_GROUP closes the radio group, so arrows cycle among One, Two, Off and Three only.
    w.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 80, 40, 14, IDOK, kButtonClass, u"OK");
    w.Item(BS_PUSHBUTTON | WS_TABSTOP, 50, 80, 40, 14, IDCANCEL, kButtonClass, u"Cancel");
    return w.Data();
}

// One key press from a known focus, and what the focus, the commands and the buttons must be after
// it.
struct KeyRow {
    const char* name;
    int from;       // control id with the focus
    UINT key;
    bool shift;
    int focus;      // control id with the focus afterwards
    int command;    // WM_COMMAND id the dialog received, 0 for none
    int radio;      // the radio button checked afterwards
    bool box;       // the check box checked afterwards
};

class DialogNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        DialogLog::Instance().Clear();
        const auto bytes = NavigationTemplate();
        TemplateWriter copy;
        copy.Bytes(bytes.data(), bytes.size());
        // CreateDialogIndirectParamW makes a modeless dialog, so the test moves its messages
        // itself with PumpDialog.
        dialog_ = CreateDialogIndirectParamW(nullptr, copy.Template(), nullptr, DialogLog::Procedure, 0);
        ASSERT_NE(dialog_, nullptr);
        ShowWindow(dialog_, SW_SHOW);
        // Handles what creating and showing queued before any test reads the log.
        PumpDialog(dialog_);
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        // Pumps what destroying queued, then clears the log and the reaction for the next test.
        PumpDialog(dialog_);
        DialogLog::Instance().Clear();
    }
    // The key goes the user's way: a message to the focus, through the
    // dialog's loop, with Shift held around it when the row says so.
    void Press(UINT key, bool shift)
    {
        // The key goes to whichever control has the focus now, as a real key would.
        HWND focus = GetFocus();
        // Shift's down and up bracket the key's own down and up in the queue.
        if (shift)
            PostMessageW(focus, WM_KEYDOWN, VK_SHIFT, 0);
        PostMessageW(focus, WM_KEYDOWN, key, 0);
        PostMessageW(focus, WM_KEYUP, key, 0);
        if (shift)
            PostMessageW(focus, WM_KEYUP, VK_SHIFT, 0);
        PumpDialog(dialog_);
    }
    HWND dialog_ = nullptr;
};

// The rows depend on each other only through the state the loop resets before each one. A row's
// command is the button id expected in a BN_CLICKED notification.
TEST_F(DialogNavigationTest, KeysMoveTheFocusAndPressButtons)
{
    // Before each row the first radio button is checked, which makes it its
    // group's tab stop; an arrow that moves to an automatic radio button
    // clicks it.
    const KeyRow rows[] = {
        {"tab to the next tab stop", kCheck, VK_TAB, false, kRadio1, 0, kRadio1, false},
        {"tab skips the group's other buttons", kRadio1, VK_TAB, false, IDOK, 0, kRadio1, false},
        {"tab wraps round", IDCANCEL, VK_TAB, false, kCheck, 0, kRadio1, false},
        {"shift+tab goes back", kCheck, VK_TAB, true, IDCANCEL, 0, kRadio1, false},
        {"shift+tab to the previous tab stop", IDOK, VK_TAB, true, kRadio1, 0, kRadio1, false},
        {"down within the group checks", kRadio1, VK_DOWN, false, kRadio2, kRadio2, kRadio2, false},
        {"down skips a disabled button", kRadio2, VK_DOWN, false, kRadio3, kRadio3, kRadio3, false},
        {"down wraps within the group", kRadio3, VK_DOWN, false, kRadio1, kRadio1, kRadio1, false},
        {"up wraps the other way", kRadio1, VK_UP, false, kRadio3, kRadio3, kRadio3, false},
        {"right in a group of one stays", kCheck, VK_RIGHT, false, kCheck, 0, kRadio1, false},
        {"enter presses the default button", kCheck, VK_RETURN, false, kCheck, IDOK, kRadio1, false},
        {"the action key too", kRadio1, cedev::kActionKey, false, kRadio1, IDOK, kRadio1, false},
        {"enter presses a focused push button", IDCANCEL, VK_RETURN, false, IDCANCEL, IDCANCEL, kRadio1, false},
        {"escape cancels", kCheck, VK_ESCAPE, false, kCheck, IDCANCEL, kRadio1, false},
        {"space toggles a check box", kCheck, VK_SPACE, false, kCheck, kCheck, kRadio1, true},
    };
    for (const KeyRow& row : rows) {
        CheckRadioButton(dialog_, kRadio1, kRadio3, kRadio1);
        CheckDlgButton(dialog_, kCheck, BST_UNCHECKED);
        // With lParam TRUE, wParam is the handle of the control to focus.
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, row.from)), TRUE);
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), row.from) << row.name;
        // Throws away what the reset logged, so the log holds only what the press caused.
        DialogLog::Instance().Take();
        Press(row.key, row.shift);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), row.focus) << row.name;
        auto log = DialogLog::Instance().Take();
        std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_COMMAND; });
        std::vector<LoggedMessage> expected;
        if (row.command)
            expected.push_back({dialog_, WM_COMMAND, false, MAKEWPARAM(row.command, BN_CLICKED),
                                GetDlgItem(dialog_, row.command) ? 1 : 0});
        EXPECT_TRUE(SameMessages(expected, log)) << row.name;
        // Exactly the row's radio button is checked, and none of the others.
        for (int id : {kRadio1, kRadio2, kRadio3})
            EXPECT_EQ(IsDlgButtonChecked(dialog_, id), id == row.radio ? 1u : 0u) << row.name << " id " << id;
        EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), row.box ? 1u : 0u) << row.name;
    }
}

TEST_F(DialogNavigationTest, DefaultIdAndTheDefaultLook)
{
    // DM_GETDEFID answers the id in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << "the template's default button";
    EXPECT_TRUE(SendMessageW(dialog_, DM_SETDEFID, IDCANCEL, 0));
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    // DM_SETDEFID moves the default push button style to Cancel and takes it off OK.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog_, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog_, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDOK)), TRUE);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog_, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        << "a push button with the focus looks default";
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog_, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // The check box is not a push button, so focusing it gives the look back to the default id's
    // button, Cancel.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kCheck)), TRUE);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog_, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        << "the default button gets its look back";
    // Enter on the check box presses the current default, now Cancel, rather than the template's
    // OK.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    DialogLog::Instance().Take();
    PumpDialog(dialog_);
    auto log = DialogLog::Instance().Take();
    std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_COMMAND; });
    EXPECT_TRUE(SameMessages({{dialog_, WM_COMMAND, false, MAKEWPARAM(IDCANCEL, BN_CLICKED), 1}}, log));
}

TEST_F(DialogNavigationTest, NextDlgCtlWithoutAHandleMovesByTabStops)
{
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kCheck)), TRUE);
    // With lParam FALSE, wParam 0 moves to the next tab stop and a nonzero wParam to the previous
    // one.
    SendMessageW(dialog_, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadio1);
    SendMessageW(dialog_, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);
    // With no control given, GetNextDlgTabItem answers the first tab stop going forward and the
    // last going back.
    EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, FALSE), GetDlgItem(dialog_, kCheck));
    EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, TRUE), GetDlgItem(dialog_, IDCANCEL));
    // Three is the last of its group, so the next group item wraps to One.
    EXPECT_EQ(GetNextDlgGroupItem(dialog_, GetDlgItem(dialog_, kRadio3), FALSE), GetDlgItem(dialog_, kRadio1));
}

}  // namespace
}  // namespace ce::test
