// The "ComboBox" class: its messages as a table of calls and answers, the
// notification order of its drop-down list, and the list as a popup that
// never takes activation and closes on a choice, a tap outside, the loss of
// the focus and a turn of the screen.
#include "control_test.h"

namespace ce::test {
namespace {

constexpr UINT kId = 9;

class ComboBoxTest : public ControlTest {
protected:
    HWND MakeCombo(DWORD style, std::initializer_list<const char16_t*> items = {})
    {
        HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 100, parent_,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
        for (const char16_t* item : items)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return combo;
    }
    // What the parent heard since: commands, and pen messages that reached it.
    static std::vector<LoggedMessage> Settle()
    {
        return ControlTest::Settle({WM_COMMAND, WM_LBUTTONDOWN, WM_LBUTTONUP});
    }
    static POINT Centre(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The screen point of the button, right of the field.
    static POINT Button(HWND combo)
    {
        RECT r;
        GetWindowRect(combo, &r);
        return {r.right - 4, (r.top + r.bottom) / 2};
    }
    // The screen point of an entry of the open list.
    static POINT Entry(HWND combo, int index)
    {
        RECT drop;
        SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
        const int row = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        const int frame = (drop.bottom - drop.top - count * row) / 2;
        return {drop.left + 10, drop.top + frame + index * row + row / 2};
    }
};

TEST_F(ComboBoxTest, DropDownListAnswersItsMessages)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    ASSERT_TRUE(combo);
    Check(combo, {
                     {"add", CB_ADDSTRING, 0, u"Tuesday", 0},
                     {"add sorts before", CB_ADDSTRING, 0, u"monday", 0},
                     {"add sorts last", CB_ADDSTRING, 0, u"Wednesday", 2},
                     {"insert keeps its place", CB_INSERTSTRING, 0, u"Sunday", 0},
                     {"insert past the end", CB_INSERTSTRING, 7, u"x", CB_ERR},
                     {"count", CB_GETCOUNT, 0, LPARAM{0}, 4},
                     {"nothing selected", CB_GETCURSEL, 0, LPARAM{0}, CB_ERR},
                     {"select", CB_SETCURSEL, 2, LPARAM{0}, 2},
                     {"selected", CB_GETCURSEL, 0, LPARAM{0}, 2},
                     {"select out of range", CB_SETCURSEL, 4, LPARAM{0}, CB_ERR},
                     {"out of range clears the selection", CB_GETCURSEL, 0, LPARAM{0}, CB_ERR},
                     {"select again", CB_SETCURSEL, 1, LPARAM{0}, 1},
                     {"select -1", CB_SETCURSEL, static_cast<WPARAM>(-1), LPARAM{0}, CB_ERR},
                     {"-1 clears too", CB_GETCURSEL, 0, LPARAM{0}, CB_ERR},
                     {"text length", CB_GETLBTEXTLEN, 1, LPARAM{0}, 6},
                     {"text length out of range", CB_GETLBTEXTLEN, 4, LPARAM{0}, CB_ERR},
                     {"prefix, case ignored", CB_FINDSTRING, static_cast<WPARAM>(-1), u"TUE", 2},
                     {"prefix wraps round", CB_FINDSTRING, 2, u"tue", 2},
                     {"exact", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"WEDNESDAY", 3},
                     {"exact is no prefix", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"Wed", CB_ERR},
                     {"select by prefix", CB_SELECTSTRING, static_cast<WPARAM>(-1), u"w", 3},
                     {"selected by prefix", CB_GETCURSEL, 0, LPARAM{0}, 3},
                     {"the field's text", WM_GETTEXTLENGTH, 0, LPARAM{0}, 9},
                     {"set data", CB_SETITEMDATA, 0, LPARAM{77}, CB_OKAY},
                     {"get data", CB_GETITEMDATA, 0, LPARAM{0}, 77},
                     {"delete answers the count", CB_DELETESTRING, 0, LPARAM{0}, 3},
                     {"the selection moved up", CB_GETCURSEL, 0, LPARAM{0}, 2},
                     {"closed", CB_GETDROPPEDSTATE, 0, LPARAM{0}, FALSE},
                     {"reset", CB_RESETCONTENT, 0, LPARAM{0}, CB_OKAY},
                     {"empty", CB_GETCOUNT, 0, LPARAM{0}, 0},
                 });
    EXPECT_TRUE(SameMessages({}, Settle())) << "messages from the program notify nothing";
}

TEST_F(ComboBoxTest, TheHeightAtCreationIsTheFieldAndItsList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"});
    const int row = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT field, drop;
    GetWindowRect(combo, &field);
    EXPECT_LT(field.bottom - field.top, 100);
    EXPECT_GT(field.bottom - field.top, row);
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(drop.top, field.bottom) << "below the field";
    EXPECT_EQ(drop.left, field.left);
    EXPECT_EQ(drop.right, field.right);
    EXPECT_LE(drop.bottom - drop.top, 100 - (field.bottom - field.top)) << "within the height given";
}

// A script's WS_VSCROLL gives the dropped list its bar, which scrolls the
// list without choosing or closing.
TEST_F(ComboBoxTest, ALongOpenListScrollsByItsBar)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | WS_VSCROLL);
    for (int i = 0; i < 30; ++i) {
        const char16_t text[] = {u'a', static_cast<char16_t>(u'a' + i), 0};
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    RECT drop;
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    Tap({drop.right - 1 - bar / 2, drop.bottom - 4});  // the down arrow, inside the list's border
    EXPECT_TRUE(SameMessages({}, Settle())) << "nothing chosen";
    EXPECT_EQ(SendMessageW(combo, CB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, ChoosingFromTheOpenListNotifiesInOrder)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"one", u"two", u"three"});
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Settle();
    Tap(Centre(combo));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SETFOCUS), Command(combo, CBN_DROPDOWN)}, Settle()));
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(GetForegroundWindow(), parent_) << "the list takes no activation";
    EXPECT_EQ(GetFocus(), combo);

    Tap(Entry(combo, 2));
    EXPECT_TRUE(SameMessages(
        {Command(combo, CBN_SELCHANGE), Command(combo, CBN_SELENDOK), Command(combo, CBN_CLOSEUP)}, Settle()));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(GetForegroundWindow(), parent_);
    EXPECT_EQ(GetFocus(), combo);

    Tap(Centre(combo));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_DROPDOWN)}, Settle()));
    Tap(Centre(combo));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SELENDCANCEL), Command(combo, CBN_CLOSEUP)}, Settle()))
        << "a second tap on the field closes the list and opens it no more";
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ComboBoxTest, TheOpenListShowsAboveItsDialogAndATapOutsideClosesIt)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"one", u"two", u"three"});
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    POINT second = Entry(combo, 1);
    second.x += 60;  // right of the text
    EXPECT_EQ(ScreenPixel(second), Sys565(COLOR_HIGHLIGHT)) << "the selected entry shows over the parent";

    Tap({200, 250});  // on the parent, outside the list
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SELENDCANCEL), Command(combo, CBN_CLOSEUP)}, Settle()))
        << "the closing tap reaches nothing else";
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_NE(ScreenPixel(second), Sys565(COLOR_HIGHLIGHT)) << "the list is gone from the screen";
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionAndOpenAndCloseTheList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"one", u"two", u"three"});
    SetFocus(combo);
    Settle();
    struct Row {
        const char* name;
        UINT key;
        bool alt;
        std::vector<int> heard;
        int selected;
        BOOL dropped;
    };
    const Row rows[] = {
        {"down selects the first", VK_DOWN, false, {CBN_SELCHANGE}, 0, FALSE},
        {"down", VK_DOWN, false, {CBN_SELCHANGE}, 1, FALSE},
        {"enter on the closed list does nothing", VK_RETURN, false, {}, 1, FALSE},
        {"F4 opens", VK_F4, false, {CBN_DROPDOWN}, 1, TRUE},
        {"down in the open list", VK_DOWN, false, {CBN_SELCHANGE}, 2, TRUE},
        {"Enter chooses", VK_RETURN, false, {CBN_SELENDOK, CBN_CLOSEUP}, 2, FALSE},
        {"Alt+Down opens", VK_DOWN, true, {CBN_DROPDOWN}, 2, TRUE},
        {"up in the open list", VK_UP, false, {CBN_SELCHANGE}, 1, TRUE},
        {"Escape cancels, back to the selection it opened with", VK_ESCAPE, false,
         {CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}, 2, FALSE},
        {"escape on the closed list does nothing", VK_ESCAPE, false, {}, 2, FALSE},
        {"the action key opens", cedev::kActionKey, false, {CBN_DROPDOWN}, 2, TRUE},
        {"up in the open list again", VK_UP, false, {CBN_SELCHANGE}, 1, TRUE},
        {"Alt+Up closes, choosing", VK_UP, true, {CBN_SELENDOK, CBN_CLOSEUP}, 1, FALSE},
        {"home selects the first", VK_HOME, false, {CBN_SELCHANGE}, 0, FALSE},
        {"home again changes nothing", VK_HOME, false, {}, 0, FALSE},
    };
    for (const Row& row : rows) {
        if (row.alt)
            CeInjectKey(VK_MENU, TRUE);
        Key(row.key);
        if (row.alt)
            CeInjectKey(VK_MENU, FALSE);
        std::vector<LoggedMessage> expected;
        for (int code : row.heard)
            expected.push_back(Command(combo, code));
        EXPECT_TRUE(SameMessages(expected, Settle())) << row.name;
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), row.selected) << row.name;
        EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), row.dropped) << row.name;
    }
}

TEST_F(ComboBoxTest, LosingTheFocusTurningTheScreenOrDisablingClosesTheList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"one", u"two"});
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    SetFocus(parent_);
    EXPECT_TRUE(SameMessages(
        {Command(combo, CBN_SELENDCANCEL), Command(combo, CBN_CLOSEUP), Command(combo, CBN_KILLFOCUS)}, Settle()));

    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    const DWORD before = CeGetOrientation();
    ASSERT_TRUE(CeSetOrientation((before + 90) % 360));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SELENDCANCEL), Command(combo, CBN_CLOSEUP)}, Settle()));
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    CeSetOrientation(before);
    Settle();

    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    EnableWindow(combo, FALSE);
    const auto heard = Settle();
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << "disabling closes the list";
    ASSERT_GE(heard.size(), 2u);
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SELENDCANCEL), Command(combo, CBN_CLOSEUP)},
                             {heard.begin(), heard.begin() + 2}));
}

TEST_F(ComboBoxTest, DrawsAFrameAButtonAndTheSelectedText)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {u"Wm"});
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Settle();
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_EQ(ScreenPixel({r.left, r.top}), Sys565(COLOR_WINDOWFRAME));
    EXPECT_EQ(ScreenPixel({r.right - 1, r.bottom - 1}), Sys565(COLOR_WINDOWFRAME));
    EXPECT_EQ(ScreenPixel({r.right - 3, r.top + 2}), Sys565(COLOR_BTNFACE)) << "the button";
    auto count = [&](uint16_t colour) {
        int n = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.left + 40; ++x)
                n += ScreenPixel({x, y}) == colour;
        return n;
    };
    EXPECT_GT(count(Sys565(COLOR_WINDOWTEXT)), 0);
    SetFocus(combo);
    Settle();
    EXPECT_GT(count(Sys565(COLOR_HIGHLIGHTTEXT)), 0) << "highlighted with the focus";
    EnableWindow(combo, FALSE);
    Settle();
    EXPECT_GT(count(Sys565(COLOR_GRAYTEXT)), 0) << "grey when disabled";
}

// CBS_DROPDOWN: the user types into an "Edit" child, id 1001; the program's
// own changes of its text notify nothing.
TEST_F(ComboBoxTest, DropDownHasAnEditWhoseTextIsTheCombosText)
{
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {u"one", u"two", u"three"});
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr);
    WCHAR name[16] = {};
    GetClassNameW(edit, name, 16);
    EXPECT_EQ(std::u16string(name), u"Edit");
    Check(combo, {
                     {"select", CB_SETCURSEL, 1, LPARAM{0}, 1},
                     {"the edit shows the selection", WM_GETTEXTLENGTH, 0, LPARAM{0}, 3},
                     {"all of it selected", CB_GETEDITSEL, 0, LPARAM{0}, MAKELONG(0, 3)},
                     {"the program's own text", WM_SETTEXT, 0, u"four", TRUE},
                     {"keeps the selection", CB_GETCURSEL, 0, LPARAM{0}, 1},
                     {"its length", WM_GETTEXTLENGTH, 0, LPARAM{0}, 4},
                     {"select some of the edit", CB_SETEDITSEL, 0, MAKELPARAM(1, 3), TRUE},
                     {"what is selected", CB_GETEDITSEL, 0, LPARAM{0}, MAKELONG(1, 3)},
                     {"select by prefix", CB_SELECTSTRING, static_cast<WPARAM>(-1), u"th", 2},
                     {"the edit follows", WM_GETTEXTLENGTH, 0, LPARAM{0}, 5},
                     {"clear the selection", CB_SETCURSEL, static_cast<WPARAM>(-1), LPARAM{0}, CB_ERR},
                     {"the edit is emptied", WM_GETTEXTLENGTH, 0, LPARAM{0}, 0},
                 });
    EXPECT_TRUE(SameMessages({}, Settle())) << "messages from the program notify nothing";
}

TEST_F(ComboBoxTest, DropDownTellsOfTypingAndKeepsTheListsKeys)
{
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {u"one", u"two", u"three"});
    HWND edit = GetDlgItem(combo, 1001);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Settle();
    Tap(Centre(edit));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_SETFOCUS)}, Settle())) << "a tap on the edit gives it the focus";
    EXPECT_EQ(GetFocus(), edit);
    struct Row {
        const char* name;
        UINT key;
        std::vector<int> heard;
        const char16_t* text;
        int selected;
        BOOL dropped;
    };
    const Row rows[] = {
        {"typing", '7', {CBN_EDITUPDATE, CBN_EDITCHANGE}, nullptr, 0, FALSE},
        {"down selects the next and shows it", VK_DOWN, {CBN_SELCHANGE}, u"two", 1, FALSE},
        {"end moves the edit's caret, not the list", VK_END, {}, u"two", 1, FALSE},
        {"enter on the closed list is not the combo box's", VK_RETURN, {}, u"two", 1, FALSE},
        {"F4 opens", VK_F4, {CBN_DROPDOWN}, u"two", 1, TRUE},
        {"down in the open list", VK_DOWN, {CBN_SELCHANGE}, u"three", 2, TRUE},
        {"enter chooses", VK_RETURN, {CBN_SELENDOK, CBN_CLOSEUP}, u"three", 2, FALSE},
        {"the action key opens", cedev::kActionKey, {CBN_DROPDOWN}, u"three", 2, TRUE},
        {"up in the open list", VK_UP, {CBN_SELCHANGE}, u"two", 1, TRUE},
        {"escape cancels: the edit shows the item it opened with", VK_ESCAPE,
         {CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}, u"three", 2, FALSE},
    };
    for (const Row& row : rows) {
        Key(row.key);
        std::vector<LoggedMessage> expected;
        for (int code : row.heard)
            expected.push_back(Command(combo, code));
        EXPECT_TRUE(SameMessages(expected, Settle())) << row.name;
        if (row.text) {
            WCHAR text[16] = {};
            GetWindowTextW(combo, text, 16);
            EXPECT_EQ(std::u16string(text), row.text) << row.name;
        }
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), row.selected) << row.name;
        EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), row.dropped) << row.name;
        EXPECT_EQ(GetFocus(), edit) << row.name;
    }

    Tap(Button(combo));
    EXPECT_TRUE(SameMessages({Command(combo, CBN_DROPDOWN)}, Settle()));
    Tap(Entry(combo, 0));
    EXPECT_TRUE(SameMessages(
        {Command(combo, CBN_SELCHANGE), Command(combo, CBN_SELENDOK), Command(combo, CBN_CLOSEUP)}, Settle()));
    EXPECT_EQ(SendMessageW(combo, WM_GETTEXTLENGTH, 0, 0), 3) << "one";
    SetFocus(parent_);
    EXPECT_TRUE(SameMessages({Command(combo, CBN_KILLFOCUS)}, Settle()));
}

}  // namespace
}  // namespace ce::test
