// The "ListBox" class: its messages as tables of calls and answers, what
// its owner hears from pen and keys, owner drawing, scrolling and pixels.
#include "control_test.h"

namespace ce::test {
namespace {

constexpr UINT kId = 7;

class ListBoxTest : public ControlTest {
protected:
    HWND MakeList(DWORD style, int height = 100, int top = 10)
    {
        return CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | style, 10, top, 120, height, parent_,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
    }
    static LRESULT Send(HWND list, UINT message, WPARAM wParam, const char16_t* text)
    {
        return SendMessageW(list, message, wParam, reinterpret_cast<LPARAM>(text));
    }
    static void Fill(HWND list, std::initializer_list<const char16_t*> texts)
    {
        for (const char16_t* text : texts)
            Send(list, LB_ADDSTRING, 0, text);
    }
    // What the owner heard since.
    static std::vector<LoggedMessage> Settle(std::initializer_list<UINT> only = {WM_COMMAND, WM_DRAWITEM})
    {
        return ControlTest::Settle(only);
    }
    static POINT ItemCentre(HWND list, int index)
    {
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        return p;
    }
    static void Tap(HWND list, int index) { ControlTest::Tap(ItemCentre(list, index)); }
    LoggedMessage Drawn(UINT item, UINT action, UINT state) const
    {
        return {parent_, WM_DRAWITEM, false, kId, DrawnItem(item, action, state)};
    }
};

TEST_F(ListBoxTest, SortedListAnswersItsMessages)
{
    HWND list = MakeList(LBS_SORT | LBS_NOTIFY);
    ASSERT_TRUE(list);
    Check(list, {
                    {"add, first", LB_ADDSTRING, 0, u"banana", 0},
                    {"add sorts before", LB_ADDSTRING, 0, u"Apple", 0},
                    {"add sorts after", LB_ADDSTRING, 0, u"cherry", 2},
                    {"add between, case ignored", LB_ADDSTRING, 0, u"apple pie", 1},
                    {"insert keeps its place", LB_INSERTSTRING, 1, u"zz", 1},
                    {"insert past the end", LB_INSERTSTRING, 9, u"x", LB_ERR},
                    {"count", LB_GETCOUNT, 0, LPARAM{0}, 5},
                    {"text length", LB_GETTEXTLEN, 2, LPARAM{0}, 9},
                    {"text length out of range", LB_GETTEXTLEN, 5, LPARAM{0}, LB_ERR},
                    {"prefix from the top", LB_FINDSTRING, static_cast<WPARAM>(-1), u"APP", 0},
                    {"prefix after the start", LB_FINDSTRING, 0, u"app", 2},
                    {"prefix wraps round", LB_FINDSTRING, 2, u"app", 0},
                    {"exact", LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"apple", 0},
                    {"exact wraps to the start", LB_FINDSTRINGEXACT, 0, u"APPLE", 0},
                    {"exact is no prefix", LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), u"appl", LB_ERR},
                    {"nothing selected", LB_GETCURSEL, 0, LPARAM{0}, LB_ERR},
                    {"select", LB_SETCURSEL, 3, LPARAM{0}, 3},
                    {"selected", LB_GETCURSEL, 0, LPARAM{0}, 3},
                    {"select out of range", LB_SETCURSEL, 9, LPARAM{0}, LB_ERR},
                    {"out of range changes nothing", LB_GETCURSEL, 0, LPARAM{0}, 3},
                    {"select -1 clears", LB_SETCURSEL, static_cast<WPARAM>(-1), LPARAM{0}, LB_ERR},
                    {"cleared", LB_GETCURSEL, 0, LPARAM{0}, LB_ERR},
                    {"select by prefix", LB_SELECTSTRING, static_cast<WPARAM>(-1), u"CH", 4},
                    {"selected by prefix", LB_GETCURSEL, 0, LPARAM{0}, 4},
                    {"selection state", LB_GETSEL, 4, LPARAM{0}, 1},
                    {"not selected", LB_GETSEL, 0, LPARAM{0}, 0},
                    {"selection state out of range", LB_GETSEL, 7, LPARAM{0}, LB_ERR},
                    {"LB_SETSEL needs a multiple selection", LB_SETSEL, TRUE, LPARAM{0}, LB_ERR},
                    {"LB_GETSELCOUNT needs a multiple selection", LB_GETSELCOUNT, 0, LPARAM{0}, LB_ERR},
                    {"set data", LB_SETITEMDATA, 1, LPARAM{0x1234}, LB_OKAY},
                    {"get data", LB_GETITEMDATA, 1, LPARAM{0}, 0x1234},
                    {"get data out of range", LB_GETITEMDATA, 5, LPARAM{0}, LB_ERR},
                    {"delete answers the count", LB_DELETESTRING, 1, LPARAM{0}, 4},
                    {"delete out of range", LB_DELETESTRING, 4, LPARAM{0}, LB_ERR},
                    {"the selection moved up", LB_GETCURSEL, 0, LPARAM{0}, 3},
                    {"reset", LB_RESETCONTENT, 0, LPARAM{0}, LB_OKAY},
                    {"empty", LB_GETCOUNT, 0, LPARAM{0}, 0},
                    {"empty has no selection", LB_GETCURSEL, 0, LPARAM{0}, LB_ERR},
                });
    EXPECT_TRUE(Settle().empty()) << "messages from the program notify nothing";
}

TEST_F(ListBoxTest, GetTextCopiesTheItemWithItsTerminator)
{
    HWND list = MakeList(0);
    Fill(list, {u"first", u"second"});
    WCHAR text[16];
    std::fill(std::begin(text), std::end(text), u'#');
    EXPECT_EQ(Send(list, LB_GETTEXT, 1, text), 6);
    EXPECT_EQ(std::u16string(text), u"second");
    EXPECT_EQ(Send(list, LB_GETTEXT, 2, text), LB_ERR);
}

TEST_F(ListBoxTest, MultipleSelectionAnswersItsMessages)
{
    HWND list = MakeList(LBS_MULTIPLESEL);
    Fill(list, {u"a", u"b", u"c", u"d"});
    Check(list, {
                    {"no LB_SETCURSEL", LB_SETCURSEL, 1, LPARAM{0}, LB_ERR},
                    {"select one", LB_SETSEL, TRUE, LPARAM{1}, LB_OKAY},
                    {"select another", LB_SETSEL, TRUE, LPARAM{3}, LB_OKAY},
                    {"count", LB_GETSELCOUNT, 0, LPARAM{0}, 2},
                    {"state", LB_GETSEL, 3, LPARAM{0}, 1},
                    {"select all", LB_SETSEL, TRUE, LPARAM{-1}, LB_OKAY},
                    {"all", LB_GETSELCOUNT, 0, LPARAM{0}, 4},
                    {"deselect one", LB_SETSEL, FALSE, LPARAM{2}, LB_OKAY},
                    {"three", LB_GETSELCOUNT, 0, LPARAM{0}, 3},
                    {"out of range", LB_SETSEL, TRUE, LPARAM{9}, LB_ERR},
                    {"no LB_SELECTSTRING", LB_SELECTSTRING, static_cast<WPARAM>(-1), u"a", LB_ERR},
                });
    int items[4] = {-9, -9, -9, -9};
    EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{0, 1, 3}));
    items[2] = -9;
    EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[2], -9) << "no more than asked";
}

TEST_F(ListBoxTest, OwnerDrawnWithoutStringsFindsItemData)
{
    HWND list = MakeList(LBS_OWNERDRAWFIXED);
    const LRESULT dataChars = sizeof(ULONG_PTR) / sizeof(WCHAR);
    Check(list, {
                    {"add", LB_ADDSTRING, 0, LPARAM{0x30}, 0},
                    {"add", LB_ADDSTRING, 0, LPARAM{0x10}, 1},
                    {"add an equal item", LB_ADDSTRING, 0, LPARAM{0x30}, 2},
                    {"find from the top", LB_FINDSTRING, static_cast<WPARAM>(-1), LPARAM{0x30}, 0},
                    {"find after the start", LB_FINDSTRING, 0, LPARAM{0x30}, 2},
                    {"find wraps round", LB_FINDSTRING, 2, LPARAM{0x30}, 0},
                    {"exact finds the same", LB_FINDSTRINGEXACT, 1, LPARAM{0x10}, 1},
                    {"no equal data", LB_FINDSTRING, static_cast<WPARAM>(-1), LPARAM{0x31}, LB_ERR},
                    {"select by data", LB_SELECTSTRING, 0, LPARAM{0x30}, 2},
                    {"selected", LB_GETCURSEL, 0, LPARAM{0}, 2},
                    {"the data is the item", LB_GETITEMDATA, 1, LPARAM{0}, 0x10},
                    {"its text is the data", LB_GETTEXTLEN, 0, LPARAM{0}, dataChars},
                });
    ULONG_PTR data = 0;
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)), dataChars);
    EXPECT_EQ(data, 0x10u);
}

TEST_F(ListBoxTest, ATapSelectsAndADoubleTapNotifies)
{
    HWND list = MakeList(LBS_NOTIFY);
    Fill(list, {u"one", u"two", u"three"});
    Settle();
    Tap(list, 1);
    EXPECT_TRUE(SameMessages({Command(list, LBN_SETFOCUS), Command(list, LBN_SELCHANGE)}, Settle()));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    CeClockAdvance(500);
    Tap(list, 1);
    EXPECT_TRUE(SameMessages({Command(list, LBN_DBLCLK)}, Settle())) << "within the double-tap time";
    CeClockAdvance(501);
    Tap(list, 1);
    EXPECT_TRUE(SameMessages({}, Settle())) << "too late for a double tap, and nothing changed";
    Tap(list, 2);
    EXPECT_TRUE(SameMessages({Command(list, LBN_SELCHANGE)}, Settle()));
    SetFocus(parent_);
    EXPECT_TRUE(SameMessages({Command(list, LBN_KILLFOCUS)}, Settle()));
}

TEST_F(ListBoxTest, WithoutLbsNotifyOnlyTheFocusIsReported)
{
    HWND list = MakeList(0);
    Fill(list, {u"one", u"two"});
    Settle();
    Tap(list, 0);
    Tap(list, 0);
    EXPECT_TRUE(SameMessages({Command(list, LBN_SETFOCUS)}, Settle()));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    HWND list = MakeList(LBS_NOTIFY, 3 * 60);
    Fill(list, {u"apple", u"banana", u"blueberry", u"cherry", u"date"});
    SetFocus(list);
    Settle();
    struct Row {
        const char* name;
        UINT key;
        int selected;
        bool notified;
    };
    const Row rows[] = {
        {"down from nothing selects the first", VK_DOWN, 0, true},
        {"up at the top stays", VK_UP, 0, false},
        {"end", VK_END, 4, true},
        {"down at the end stays", VK_DOWN, 4, false},
        {"home", VK_HOME, 0, true},
        {"down", VK_DOWN, 1, true},
        {"a letter finds the next item with it", 'B', 2, true},
        {"up", VK_UP, 1, true},
    };
    for (const Row& row : rows) {
        if (row.key == 'B')
            SendMessageW(list, WM_CHAR, u'b', 0);
        else
            Key(row.key);
        auto heard = Settle({WM_COMMAND});
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), row.selected) << row.name;
        EXPECT_EQ(heard.size(), row.notified ? 1u : 0u) << row.name;
    }
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxTest, TapsAndSpaceTurnItemsOverInAMultipleSelection)
{
    HWND list = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY);
    Fill(list, {u"a", u"b", u"c"});
    Tap(list, 0);
    CeClockAdvance(1000);
    Tap(list, 2);
    CeClockAdvance(1000);
    Settle();
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
    Tap(list, 0);
    EXPECT_TRUE(SameMessages({Command(list, LBN_SELCHANGE)}, Settle()));
    EXPECT_EQ(SendMessageW(list, LB_GETSEL, 0, 0), 0);
    Key(VK_SPACE);
    Settle();
    EXPECT_EQ(SendMessageW(list, LB_GETSEL, 0, 0), 1) << "space turns the caret's item over";
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2) << "arrows move only the caret";
    EXPECT_EQ(SendMessageW(list, LB_GETCARETINDEX, 0, 0), 1);
}

TEST_F(ListBoxTest, OwnerDrawnListAsksItsOwnerToMeasureDrawAndDelete)
{
    MessageLog::Instance().reaction = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_MEASUREITEM)
            return std::nullopt;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
        return TRUE;
    };
    HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_NOTIFY, 60);
    EXPECT_TRUE(SameMessages({{parent_, WM_MEASUREITEM, false, kId, 0}}, Settle({WM_MEASUREITEM})));
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 20);
    for (LPARAM data : {0xA0, 0xB0, 0xC0, 0xD0})
        SendMessageW(list, LB_ADDSTRING, 0, data);
    EXPECT_TRUE(SameMessages({Drawn(0, ODA_DRAWENTIRE, 0), Drawn(1, ODA_DRAWENTIRE, 0), Drawn(2, ODA_DRAWENTIRE, 0)},
                             Settle()))
        << "the rows in view, once painted";
    Tap(list, 1);
    EXPECT_TRUE(SameMessages({Command(list, LBN_SETFOCUS), Drawn(1, ODA_SELECT, ODS_SELECTED | ODS_FOCUS),
                              Drawn(1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS), Command(list, LBN_SELCHANGE)},
                             Settle()));
    Key(VK_DOWN);
    EXPECT_TRUE(SameMessages({Drawn(1, ODA_FOCUS, 0), Drawn(1, ODA_SELECT, 0),
                              Drawn(2, ODA_SELECT, ODS_SELECTED | ODS_FOCUS),
                              Drawn(2, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS), Command(list, LBN_SELCHANGE)},
                             Settle()));
    SendMessageW(list, LB_DELETESTRING, 0, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_TRUE(SameMessages({{parent_, WM_DELETEITEM, false, kId, 0xA0},
                              {parent_, WM_DELETEITEM, false, kId, 0xB0},
                              {parent_, WM_DELETEITEM, false, kId, 0xC0},
                              {parent_, WM_DELETEITEM, false, kId, 0xD0}},
                             Settle({WM_DELETEITEM})));
}

TEST_F(ListBoxTest, HeightShrinksToWholeRowsUnlessAskedNotTo)
{
    HWND fitted = MakeList(0, 50);
    const int row = static_cast<int>(SendMessageW(fitted, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    ASSERT_NE(50 % row, 0) << "the test needs a height between whole rows";
    RECT r;
    GetClientRect(fitted, &r);
    EXPECT_EQ(r.bottom, 50 / row * row);
    HWND free = MakeList(LBS_NOINTEGRALHEIGHT, 50, 80);
    GetClientRect(free, &r);
    EXPECT_EQ(r.bottom, 50);
}

TEST_F(ListBoxTest, TopIndexScrollsAndSelectionScrollsIntoView)
{
    HWND list = MakeList(0, 100);
    for (int i = 0; i < 20; ++i) {
        const char16_t text[] = {u'a', static_cast<char16_t>(u'a' + i), 0};
        Send(list, LB_ADDSTRING, 0, text);
    }
    const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    const int page = client.bottom / row;
    Check(list, {
                    {"top", LB_SETTOPINDEX, 5, LPARAM{0}, LB_OKAY},
                    {"is 5", LB_GETTOPINDEX, 0, LPARAM{0}, 5},
                    {"past the last page", LB_SETTOPINDEX, 19, LPARAM{0}, LB_OKAY},
                    {"the last page stays full", LB_GETTOPINDEX, 0, LPARAM{0}, 20 - page},
                    {"out of range", LB_SETTOPINDEX, 20, LPARAM{0}, LB_ERR},
                    {"select above the view", LB_SETCURSEL, 2, LPARAM{0}, 2},
                    {"scrolled up to it", LB_GETTOPINDEX, 0, LPARAM{0}, 2},
                    {"select below the view", LB_SETCURSEL, 15, LPARAM{0}, 15},
                    {"scrolled down to it", LB_GETTOPINDEX, 0, LPARAM{0}, 15 - page + 1},
                    {"a row height of 0", LB_SETITEMHEIGHT, 0, LPARAM{0}, LB_ERR},
                    {"a row height too large", LB_SETITEMHEIGHT, 0, LPARAM{256}, LB_ERR},
                });
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, 15, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, (page - 1) * row);
    EXPECT_EQ(r.bottom - r.top, row);
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, row + 1)), MAKELONG(top + 1, 0));
    EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, client.bottom + 3)), MAKELONG(top + page, 1))
        << "below the view: the nearest item, outside";
}

// The bar's positions are the items and its page the rows in view: each
// part of it moves the top row, and the top row moved otherwise moves it.
TEST_F(ListBoxTest, AListOfFiftyItemsScrollsByItsBar)
{
    HWND list = MakeList(WS_VSCROLL, 200);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 120) << "an empty list shows no bar";
    for (int i = 0; i < 50; ++i) {
        const char16_t text[] = {u'a', static_cast<char16_t>(u'a' + i / 26), static_cast<char16_t>(u'a' + i % 26), 0};
        Send(list, LB_ADDSTRING, 0, text);
    }
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 120 - bar) << "items out of view bring the bar";
    const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int page = client.bottom / row;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 49);
    EXPECT_EQ(info.nPage, static_cast<UINT>(page));
    EXPECT_EQ(info.nPos, 0);

    RECT frame;
    GetWindowRect(list, &frame);
    const int x = frame.right - bar / 2;
    const int trackTop = frame.top + bar;
    auto drag = [&](int fromY, int toY) {
        CeInjectPen(x, fromY, TRUE);
        CeInjectPen(x, toY, TRUE);
        CeInjectPen(x, toY, FALSE);
    };
    const int last = 50 - page;
    struct Row {
        const char* name;
        std::function<void()> act;
        int top;
    } rows[] = {
        {"down arrow", [&] { ControlTest::Tap({x, frame.bottom - 3}); }, 1},
        {"up arrow", [&] { ControlTest::Tap({x, frame.top + 3}); }, 0},
        {"track below the thumb", [&] { ControlTest::Tap({x, frame.bottom - bar - 3}); }, page},
        {"up arrow again", [&] { ControlTest::Tap({x, frame.top + 3}); }, page - 1},
        {"LB_SETTOPINDEX", [&] { SendMessageW(list, LB_SETTOPINDEX, 0, 0); }, 0},
        {"the thumb dragged to the end", [&] { drag(trackTop + 2, frame.bottom + 200); }, last},
        {"the thumb dragged back to the start", [&] { drag(frame.bottom - bar - 2, frame.top - 200); }, 0},
        {"LB_SETTOPINDEX in the middle", [&] { SendMessageW(list, LB_SETTOPINDEX, 20, 0); }, 20},
        {"End selects the last item", [&] { SetFocus(list); Key(VK_END); }, last},
        {"Home the first", [&] { Key(VK_HOME); }, 0},
        {"a selection below the view", [&] { SendMessageW(list, LB_SETCURSEL, 30, 0); }, 30 - page + 1},
    };
    for (const Row& r : rows) {
        r.act();
        Settle();
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), r.top) << r.name;
        EXPECT_EQ(GetScrollPos(list, SB_VERT), r.top) << r.name;
    }
    while (SendMessageW(list, LB_GETCOUNT, 0, 0) > 3)
        SendMessageW(list, LB_DELETESTRING, 0, 0);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 120) << "the bar goes when every item is in view";
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);
}

// The bar's state follows each change at once but is drawn with the rows:
// after a fill and after a scroll, the painted thumb stands where the top
// row does.
TEST_F(ListBoxTest, TheBarIsDrawnWithTheRows)
{
    HWND list = MakeList(WS_VSCROLL, 200);
    for (int i = 0; i < 50; ++i) {
        const char16_t text[] = {u'a', static_cast<char16_t>(u'a' + i / 26), static_cast<char16_t>(u'a' + i % 26), 0};
        Send(list, LB_ADDSTRING, 0, text);
    }
    RECT frame;
    GetWindowRect(list, &frame);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const POINT nearTrackTop{frame.right - bar / 2, frame.top + bar + 4};
    const POINT nearTrackEnd{frame.right - bar / 2, frame.bottom - bar - 5};
    struct Row {
        const char* name;
        int top;
        uint16_t atTrackTop, atTrackEnd;
    } rows[] = {
        {"filled: the thumb at the top", 0, Sys565(COLOR_BTNFACE), Sys565(COLOR_SCROLLBAR)},
        {"scrolled to the end", 49, Sys565(COLOR_SCROLLBAR), Sys565(COLOR_BTNFACE)},
        {"back to the top", 0, Sys565(COLOR_BTNFACE), Sys565(COLOR_SCROLLBAR)},
    };
    for (const Row& row : rows) {
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row.top), 0);
        Settle();
        EXPECT_EQ(ScreenPixel(nearTrackTop), row.atTrackTop) << row.name;
        EXPECT_EQ(ScreenPixel(nearTrackEnd), row.atTrackEnd) << row.name;
    }
}

TEST_F(ListBoxTest, DisableNoScrollKeepsAGreyBarForAShortList)
{
    HWND list = MakeList(WS_VSCROLL | LBS_DISABLENOSCROLL, 200);
    Fill(list, {u"one", u"two", u"three"});
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 120 - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 2);
    EXPECT_EQ(info.nPage, 3u) << "the page is cut to the items";
    RECT frame;
    GetWindowRect(list, &frame);
    const int x = frame.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
    ControlTest::Tap({x, frame.bottom - 3});
    Settle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0) << "a grey arrow takes no pen";
}

TEST_F(ListBoxTest, DrawsRowsInTheSystemColours)
{
    HWND list = MakeList(0, 60);
    Fill(list, {u"Wm", u"Wm", u"Wm"});
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    CeWaitIdle();
    MessageLog::Instance().Pump();
    CeWaitIdle();
    const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    auto count = [&](int index, uint16_t colour) {
        int n = 0;
        for (int y = origin.y + index * row; y < origin.y + (index + 1) * row; ++y)
            for (int x = origin.x; x < origin.x + 40; ++x)
                n += ScreenPixel({x, y}) == colour;
        return n;
    };
    EXPECT_EQ(ScreenPixel({origin.x + 100, origin.y + row / 2}), Sys565(COLOR_WINDOW));
    EXPECT_EQ(ScreenPixel({origin.x + 100, origin.y + row + row / 2}), Sys565(COLOR_HIGHLIGHT));
    EXPECT_GT(count(0, Sys565(COLOR_WINDOWTEXT)), 0) << "text on an unselected row";
    EXPECT_GT(count(1, Sys565(COLOR_HIGHLIGHTTEXT)), 0) << "text on the selected row";

    SetFocus(list);
    CeWaitIdle();
    // The focus rectangle inverts every other pixel of the row's edge.
    const uint16_t inverted = static_cast<uint16_t>(~Sys565(COLOR_HIGHLIGHT));
    const uint16_t corner = ScreenPixel({origin.x, origin.y + row});
    const uint16_t next = ScreenPixel({origin.x + 1, origin.y + row});
    EXPECT_TRUE((corner == inverted && next == Sys565(COLOR_HIGHLIGHT)) ||
                (corner == Sys565(COLOR_HIGHLIGHT) && next == inverted))
        << "a dotted frame: " << corner << " " << next;
    const uint16_t below = ScreenPixel({origin.x, origin.y + row + 1});
    EXPECT_NE(below == inverted, corner == inverted) << "the dots of the side join those of the top";

    EnableWindow(list, FALSE);
    UpdateWindow(list);
    CeWaitIdle();
    EXPECT_GT(count(0, Sys565(COLOR_GRAYTEXT)), 0) << "grey text when disabled";
    EXPECT_EQ(count(0, Sys565(COLOR_WINDOWTEXT)), 0);
}

}  // namespace
}  // namespace ce::test
