// A combo box in a dialog: while its list shows, Enter and Escape close
// the list and reach no button; while it is closed they are the dialog's
// again. The list opened from a template fits on the screen.
#include "dialog_fixture.h"

namespace ce::test {
namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kComboClass = 0x0085;
constexpr int kDay = 201;

// A drop-down list whose template height (the field and its list) is more
// than the screen holds below it, with the WS_VSCROLL that scripts give
// combo boxes for their list, and OK (the default button) and Cancel.
std::vector<uint8_t> DayTemplate(DWORD kind)
{
    TemplateWriter w;
    w.Header(WS_POPUP | DS_SETFONT, 3, 0, 0, 150, 120, u"Day");
    w.Item(kind | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 4, 80, 90, 400, kDay, kComboClass, u"");
    w.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 100, 40, 14, IDOK, kButtonClass, u"OK");
    w.Item(BS_PUSHBUTTON | WS_TABSTOP, 50, 100, 40, 14, IDCANCEL, kButtonClass, u"Cancel");
    return w.Data();
}

// Each test runs with a drop-down list and with a drop-down combo box.
class ComboBoxDialogTest : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        DialogLog::Instance().Clear();
        const auto bytes = DayTemplate(GetParam());
        TemplateWriter copy;
        copy.Bytes(bytes.data(), bytes.size());
        dialog_ = CreateDialogIndirectParamW(nullptr, copy.Template(), nullptr, DialogLog::Procedure, 0);
        ASSERT_NE(dialog_, nullptr);
        combo_ = GetDlgItem(dialog_, kDay);
        ASSERT_NE(combo_, nullptr);
        // A drop-down combo box gives the focus to its edit.
        focus_ = GetParam() == CBS_DROPDOWN ? GetDlgItem(combo_, 1001) : combo_;
        ASSERT_NE(focus_, nullptr);
        for (const char16_t* day : {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday",
                                    u"Saturday", u"Sunday again", u"Monday again"})
            SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(day));
        SendMessageW(combo_, CB_SETCURSEL, 0, 0);
        ShowWindow(dialog_, SW_SHOW);
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(combo_), TRUE);
        PumpDialog(dialog_);
        DialogLog::Instance().Take();
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        PumpDialog(dialog_);
        DialogLog::Instance().Clear();
    }
    // A key the user's way: to the focus, through the dialog's loop.
    void Press(UINT key)
    {
        HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 0);
        PostMessageW(focus, WM_KEYUP, key, 0);
        PumpDialog(dialog_);
    }
    std::vector<LoggedMessage> Commands()
    {
        auto log = DialogLog::Instance().Take();
        std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_COMMAND; });
        return log;
    }
    LoggedMessage Heard(int id, int code) const { return {dialog_, WM_COMMAND, false, MAKEWPARAM(id, code), 1}; }

    HWND dialog_ = nullptr;
    HWND combo_ = nullptr;
    HWND focus_ = nullptr;
};

TEST_P(ComboBoxDialogTest, EnterAndEscapeCloseTheOpenListAndReachNoButton)
{
    struct Row {
        const char* name;
        UINT key;
        std::vector<LoggedMessage> heard;
        int selected;
        BOOL dropped;
    };
    const Row rows[] = {
        {"the action key opens the list", cedev::kActionKey, {Heard(kDay, CBN_DROPDOWN)}, 0, TRUE},
        {"down moves in the open list", VK_DOWN, {Heard(kDay, CBN_SELCHANGE)}, 1, TRUE},
        {"enter chooses", VK_RETURN, {Heard(kDay, CBN_SELENDOK), Heard(kDay, CBN_CLOSEUP)}, 1, FALSE},
        {"enter on the closed list presses OK", VK_RETURN, {Heard(IDOK, BN_CLICKED)}, 1, FALSE},
        {"F4 opens", VK_F4, {Heard(kDay, CBN_DROPDOWN)}, 1, TRUE},
        {"escape cancels the list", VK_ESCAPE, {Heard(kDay, CBN_SELENDCANCEL), Heard(kDay, CBN_CLOSEUP)}, 1,
         FALSE},
        {"escape on the closed list cancels the dialog", VK_ESCAPE, {Heard(IDCANCEL, BN_CLICKED)}, 1, FALSE},
        {"down on the closed list moves without opening", VK_DOWN, {Heard(kDay, CBN_SELCHANGE)}, 2, FALSE},
    };
    for (const Row& row : rows) {
        Press(row.key);
        EXPECT_TRUE(SameMessages(row.heard, Commands())) << row.name;
        EXPECT_EQ(SendMessageW(combo_, CB_GETCURSEL, 0, 0), row.selected) << row.name;
        EXPECT_EQ(SendMessageW(combo_, CB_GETDROPPEDSTATE, 0, 0), row.dropped) << row.name;
        EXPECT_EQ(GetFocus(), focus_) << row.name;
    }
}

TEST_P(ComboBoxDialogTest, TheListOfATallTemplateStaysOnTheScreen)
{
    SendMessageW(combo_, CB_SHOWDROPDOWN, TRUE, 0);
    PumpDialog(dialog_);
    RECT field, drop, list;
    GetWindowRect(combo_, &field);
    SendMessageW(combo_, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_LT(field.bottom - field.top, drop.bottom - drop.top) << "the window keeps only the field's height";
    RECT client;
    GetClientRect(combo_, &client);
    EXPECT_EQ(client.right, field.right - field.left) << "no scroll bar on the field";
    EXPECT_GE(drop.top, 0);
    EXPECT_LE(drop.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(drop.top == field.bottom || drop.bottom == field.top) << "next to the field";
    const int row = static_cast<int>(SendMessageW(combo_, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(drop.bottom - drop.top, 3 * row) << "room for several entries";
    EXPECT_GE(field.bottom - field.top, row + 2) << "the field holds a row of the dialog's font and its frame";

    // The list is a top-level window of its own, owned by the dialog (the
    // top-level window that holds the combo box), shown where the combo box said.
    HWND shown = FindWindowW(u"ComboLBox", nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GetWindow(shown, GW_OWNER), dialog_);
    EXPECT_TRUE(IsWindowVisible(shown));
    GetWindowRect(shown, &list);
    EXPECT_TRUE(EqualRect(&list, &drop));
    EXPECT_EQ(GetWindowLongW(shown, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_NOACTIVATE),
              WS_EX_TOPMOST | WS_EX_NOACTIVATE);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComboBoxDialogTest, ::testing::Values(CBS_DROPDOWNLIST, CBS_DROPDOWN),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             return info.param == CBS_DROPDOWN ? "DropDown" : "DropDownList";
                         });

}  // namespace
}  // namespace ce::test
