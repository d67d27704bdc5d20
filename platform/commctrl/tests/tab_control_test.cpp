// The tab control: its messages as calls and answers, what the parent hears
// when a person changes tabs (and how it refuses), and its pixels.
#include "user/tests/device_fixture.h"

#include "gdi/pixel_format.h"

#include <ce/commctrl.h>

#include <array>
#include <string>

namespace ce::test {
namespace {

constexpr UINT kId = 9;

class TabControlTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        parent_ = Keep(CreateLogWindow(0, 40, 240, 200));
        SetForegroundWindow(parent_);
        Settle();
    }
    void TearDown() override
    {
        MessageLog::Instance().reaction = nullptr;
        WindowTest::TearDown();
    }
    HWND MakeTabs(DWORD style, std::initializer_list<const char16_t*> texts)
    {
        HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 240, 160, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
        for (const char16_t* text : texts)
            Insert(tabs, 1000, text);
        Settle();
        return tabs;
    }
    static LRESULT Insert(HWND tabs, int index, const char16_t* text, LPARAM param = 0)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPWSTR>(text);
        item.lParam = param;
        return SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    static std::u16string Text(HWND tabs, int index)
    {
        std::array<WCHAR, 32> buffer{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            return u"(none)";
        return buffer.data();
    }
    static int CurSel(HWND tabs) { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); }
    static void Tap(HWND tabs, int index)
    {
        RECT r{};
        ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tabs, &p);
        CeInjectPen(p.x, p.y, TRUE);
        CeInjectPen(p.x, p.y, FALSE);
    }
    LoggedMessage Notified(UINT code) const { return {parent_, WM_NOTIFY, false, kId, static_cast<LPARAM>(code)}; }

    HWND parent_ = nullptr;
};

TEST_F(TabControlTest, InsertDeleteAndSelectionAsCallsAndAnswers)
{
    HWND tabs = MakeTabs(0, {});
    EXPECT_EQ(CurSel(tabs), -1);
    EXPECT_EQ(Insert(tabs, 0, u"Two"), 0);
    EXPECT_EQ(CurSel(tabs), 0) << "the first tab is selected";
    EXPECT_EQ(Insert(tabs, 0, u"One"), 0);
    EXPECT_EQ(CurSel(tabs), 1) << "a tab put before the selected one moves the selection";
    EXPECT_EQ(Insert(tabs, 99, u"Three"), 2) << "an index past the end appends";
    EXPECT_EQ(Insert(tabs, -1, u"Bad"), -1);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Text(tabs, 0), u"One");
    EXPECT_EQ(Text(tabs, 2), u"Three");
    EXPECT_EQ(Text(tabs, 3), u"(none)");

    struct Call {
        const char* name;
        UINT message;
        WPARAM wParam;
        LRESULT expected;
        int selectedAfter;
    } calls[] = {
        {"select 2 answers the previous", TCM_SETCURSEL, 2, 1, 2},
        {"an index out of range fails", TCM_SETCURSEL, 3, -1, 2},
        {"deleting before the selection moves it", TCM_DELETEITEM, 0, TRUE, 1},
        {"deleting past the end fails", TCM_DELETEITEM, 5, FALSE, 1},
        {"deleting the selected tab leaves none", TCM_DELETEITEM, 1, TRUE, -1},
        {"select again", TCM_SETCURSEL, 0, -1, 0},
        {"delete all", TCM_DELETEALLITEMS, 0, TRUE, -1},
    };
    for (const Call& call : calls) {
        EXPECT_EQ(SendMessageW(tabs, call.message, call.wParam, 0), call.expected) << call.name;
        EXPECT_EQ(CurSel(tabs), call.selectedAfter) << call.name;
    }
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(Settle(WM_NOTIFY).empty()) << "messages change the selection silently";
}

TEST_F(TabControlTest, ItemDataAndTextCanBeChanged)
{
    HWND tabs = MakeTabs(0, {u"First"});
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(u"Renamed");
    item.lParam = 77;
    ASSERT_TRUE(SendMessageW(tabs, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    TCITEMW read{};
    read.mask = TCIF_PARAM;
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.lParam, 77);
    EXPECT_EQ(Text(tabs, 0), u"Renamed");
    // A buffer too small takes what fits, terminated.
    std::array<WCHAR, 4> small{};
    read.mask = TCIF_TEXT;
    read.pszText = small.data();
    read.cchTextMax = static_cast<int>(small.size());
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(std::u16string(small.data()), u"Ren");
}

TEST_F(TabControlTest, ATapAsksTheParentWhichMayRefuse)
{
    HWND tabs = MakeTabs(TCS_BOTTOM, {u"One", u"Two", u"Three"});
    Tap(tabs, 2);
    EXPECT_TRUE(SameMessages({Notified(TCN_SELCHANGING), Notified(TCN_SELCHANGE), Notified(NM_CLICK)},
                             Settle(WM_NOTIFY)));
    EXPECT_EQ(CurSel(tabs), 2);

    MessageLog::Instance().reaction = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGING)
            return TRUE;
        return std::nullopt;
    };
    Tap(tabs, 0);
    EXPECT_TRUE(SameMessages({Notified(TCN_SELCHANGING), Notified(NM_CLICK)}, Settle(WM_NOTIFY)));
    EXPECT_EQ(CurSel(tabs), 2) << "refused";

    // A tap on the selected tab changes nothing.
    MessageLog::Instance().reaction = nullptr;
    Tap(tabs, 2);
    EXPECT_TRUE(SameMessages({Notified(NM_CLICK)}, Settle(WM_NOTIFY)));
}

TEST_F(TabControlTest, ArrowKeysMoveTheSelectionAfterTellingTheKey)
{
    HWND tabs = MakeTabs(0, {u"One", u"Two"});
    SetFocus(tabs);
    Settle();
    struct Step {
        UINT key;
        std::vector<UINT> heard;
        int selectedAfter;
    } steps[] = {
        {VK_RIGHT, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}, 1},
        {VK_RIGHT, {TCN_KEYDOWN}, 1},  // the last tab: nowhere to go
        {VK_LEFT, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}, 0},
        {VK_LEFT, {TCN_KEYDOWN}, 0},
    };
    for (const Step& step : steps) {
        CeInjectKey(step.key, TRUE);
        CeInjectKey(step.key, FALSE);
        std::vector<LoggedMessage> expected;
        for (UINT code : step.heard)
            expected.push_back(Notified(code));
        EXPECT_TRUE(SameMessages(expected, Settle(WM_NOTIFY))) << "key " << step.key;
        EXPECT_EQ(CurSel(tabs), step.selectedAfter);
    }
    EXPECT_EQ(SendMessageW(tabs, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(TabControlTest, GeometryOfTheRowAtTheTopAndAlongTheBottom)
{
    for (DWORD style : {0ul, static_cast<unsigned long>(TCS_BOTTOM)}) {
        HWND tabs = MakeTabs(style, {u"One", u"Two"});
        RECT first{}, second{};
        ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
        ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
        EXPECT_EQ(first.left, 0);
        EXPECT_EQ(second.left, first.right) << "side by side";
        EXPECT_EQ(first.top, second.top);
        RECT display{0, 0, 240, 160};
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        if (style & TCS_BOTTOM) {
            EXPECT_EQ(first.bottom, 160);
            EXPECT_EQ(display.bottom, first.top - 1) << "the separator line lies between";
            EXPECT_EQ(display.top, 0);
        } else {
            EXPECT_EQ(first.top, 0);
            EXPECT_EQ(display.top, first.bottom + 1);
            EXPECT_EQ(display.bottom, 160);
        }
        RECT back = display;
        SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
        EXPECT_EQ(back.top, 0);
        EXPECT_EQ(back.bottom, 160);

        TCHITTESTINFO hit{{(second.left + second.right) / 2, (second.top + second.bottom) / 2}, 0};
        EXPECT_EQ(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
        EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEM));
        hit.pt = POINT{second.right + 20, second.top + 1};
        EXPECT_EQ(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
        EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
        DestroyWindow(tabs);
    }
}

TEST_F(TabControlTest, TheSelectedTabJoinsTheDisplayArea)
{
    HWND tabs = MakeTabs(TCS_BOTTOM, {u"One", u"Two"});
    UpdateWindow(parent_);
    Settle();
    RECT first{}, second{};
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    HDC dc = GetDC(tabs);
    const int separator = first.top - 1;
    // As the 16-bit screen holds them.
    auto shown = [](int index) { return PixelToColor(16, ColorToPixel(16, GetSysColor(index))); };
    const COLORREF window = shown(COLOR_WINDOW), frame = shown(COLOR_WINDOWFRAME), face = shown(COLOR_BTNFACE);
    // Over the selected tab the separator is broken; over the other it is drawn.
    EXPECT_EQ(GetPixel(dc, (first.left + first.right) / 2, separator), window);
    EXPECT_EQ(GetPixel(dc, (second.left + second.right) / 2, separator), frame);
    EXPECT_EQ(GetPixel(dc, first.left + 2, first.top + 2), window) << "the selected tab is white";
    EXPECT_EQ(GetPixel(dc, second.left + 2, second.top + 2), face) << "the others grey";
    EXPECT_EQ(GetPixel(dc, second.right - 1, second.top + 2), frame) << "a 1-pixel frame";
    ReleaseDC(tabs, dc);
}

}  // namespace
}  // namespace ce::test
