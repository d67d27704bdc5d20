// Scroll bars of windows and the "ScrollBar" control: SetScrollInfo and
// its kin as tables of calls and answers, the client area as bars come and
// go, the requests that the pen on each part of a bar sends, and pixels.
#include "device_fixture.h"

#include "gdi/pixel_format.h"

#include <ce/controls.h>

namespace ce::test {
namespace {

// At 480 x 640 a bar is 26 pixels wide and its arrows 26 long. A bar 178
// pixels long has a track of 126; with no page its thumb is 26 square,
// leaving 100 free pixels: over a range of 0 to 100, one pixel a position.
constexpr int kBar = 26;
constexpr int kLength = 178;
// So a child's window origin is screen (10, 70), and a vertical bar's top is at y 70.
constexpr POINT kParent{0, 60};   // the parent's client area on the screen
constexpr POINT kChild{10, 10};   // the barred window in the parent

// Every test works inside one logging parent. Screen points are built as kParent + kChild + an
// offset within the child.
class ScrollBarsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static_assert(InProcessDevice::kWidth == 480, "the geometry is for a 192-dpi screen");
        // The parent is kept, brought to the foreground and settled, so its own creation messages
        // stay out of the tests' logs.
        parent_ = Keep(CreateLogWindow(kParent.x, kParent.y, 300, 300));
        SetForegroundWindow(parent_);
        Settle();
    }
    // The default height is kLength, so a vertical bar spans the 178 pixels that the geometry
    // above assumes. className lets WC_SCROLLBAR controls take the same place.
    HWND Child(DWORD style, int width = 100, int height = kLength, LPCWSTR className = MessageLog::kClass)
    {
        return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, kChild.x, kChild.y, width, height,
                               parent_, nullptr, nullptr, nullptr);
    }
    static SCROLLINFO Info(HWND window, int bar)
    {
        // Range and positions start at -1, so a field that GetScrollInfo leaves unfilled shows up
        // in the checks.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 0, -1, -1};
        EXPECT_TRUE(GetScrollInfo(window, bar, &info));
        return info;
    }
    static int Set(HWND window, int bar, UINT mask, int min, int max, UINT page, int pos)
    {
        // nTrackPos is left at 0. Redraw is always TRUE, so the pixel tests see the bar as set.
        const SCROLLINFO info{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
        return SetScrollInfo(window, bar, &info, TRUE);
    }
    static bool HasStyle(HWND window, DWORD style) { return (GetWindowLongW(window, GWL_STYLE) & style) != 0; }
    static void Pen(POINT p, bool down) { CeInjectPen(p.x, p.y, down ? TRUE : FALSE); }
    // What the windows heard of their bars (WM_VSCROLL, WM_HSCROLL) and the
    // tests' own messages.
    static std::vector<LoggedMessage> Scrolls()
    {
        auto log = Settle();
        std::erase_if(log, [](const LoggedMessage& m) {
            // Scroll messages are kept, along with anything at or above WM_USER, which are the
            // markers the tests post themselves.
            return m.message != WM_VSCROLL && m.message != WM_HSCROLL && m.message < WM_USER;
        });
        return log;
    }
    static LoggedMessage Scroll(HWND to, UINT message, WORD request, int pos = 0, HWND control = nullptr)
    {
        // The low word of wParam is the request and the high word the position, truncated to a
        // WORD. lParam is the control's handle, or null for a window's own bar.
        return {to, message, false, MAKEWPARAM(request, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(control)};
    }
    static uint16_t Pixel(int x, int y) { return PaintedPixel(x, y); }
    // A system colour in the 16-bit form that PaintedPixel returns.
    static uint16_t Sys565(int index) { return static_cast<uint16_t>(ColorToPixel(16, GetSysColor(index))); }

    HWND parent_ = nullptr;
};

struct InfoRow {
    const char* name;
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    int answer;  // SetScrollInfo's: the position after the call
    int wantMin, wantMax;
    UINT wantPage;
    int wantPos;
    bool shown;  // the window keeps WS_VSCROLL
};

// One window, each row on the state the rows before it left.
TEST_F(ScrollBarsTest, SetScrollInfoClampsAsDocumentedAndShowsTheBarWhileItScrolls)
{
    HWND window = Child(WS_VSCROLL);
    const SCROLLINFO initial = Info(window, SB_VERT);
    EXPECT_EQ(initial.nMin, 0);
    EXPECT_EQ(initial.nMax, 100) << "a window's bar starts at 0 to 100";
    EXPECT_EQ(initial.nPage, 0u);
    // Each row checks the rule pos <= max - (page - 1). Row 2: a range of 0..49 with page 10 ends
    // at 49 - 9 = 40, so 45 becomes 40. Row 5: range 0..30 keeps page 10, giving 30 - 9 = 21. Row
    // 6: page 100 is cut to 30 - 0 + 1 = 31 positions and covers everything, so the bar hides. Row
    // 13: range -50..50 with page 20 gives 50 - 19 = 31.
    const InfoRow rows[] = {
        {"range and page", SIF_RANGE | SIF_PAGE, 0, 49, 10, 0, 0, 0, 49, 10, 0, true},
        {"past the last page: to max - (page - 1)", SIF_POS, 0, 0, 0, 45, 40, 0, 49, 10, 40, true},
        {"before the range", SIF_POS, 0, 0, 0, -3, 0, 0, 49, 10, 0, true},
        {"the last position itself", SIF_POS, 0, 0, 0, 40, 40, 0, 49, 10, 40, true},
        {"a shorter range pulls the position in", SIF_RANGE, 0, 30, 0, 0, 21, 0, 30, 10, 21, true},
        {"a page beyond the range is cut to it; nothing scrolls", SIF_PAGE, 0, 0, 100, 0, 0, 0, 30, 31, 0, false},
        {"no page: the thumb reaches max", SIF_PAGE | SIF_POS, 0, 0, 0, 30, 30, 0, 30, 0, 30, true},
        {"SIF_DISABLENOSCROLL keeps a bar with nowhere to go", SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0,
         0, 0, 9, 10, 0, true},
        {"without it the same page hides the bar", SIF_PAGE, 0, 0, 10, 0, 0, 0, 9, 10, 0, false},
        {"a range that ends before it starts is empty", SIF_RANGE, 5, 2, 0, 0, 5, 5, 5, 1, 5, false},
        {"SIF_ALL sets all three", SIF_ALL, 0, 99, 20, 70, 70, 0, 99, 20, 70, true},
        {"a negative range", SIF_RANGE | SIF_POS, -50, 50, 0, -60, -50, -50, 50, 20, -50, true},
        {"one page short of the end", SIF_POS, 0, 0, 0, 32, 31, -50, 50, 20, 31, true},
    };
    for (const InfoRow& row : rows) {
        // The answer is the position after clamping, not the one asked for.
        EXPECT_EQ(Set(window, SB_VERT, row.mask, row.min, row.max, row.page, row.pos), row.answer) << row.name;
        const SCROLLINFO got = Info(window, SB_VERT);
        EXPECT_EQ(got.nMin, row.wantMin) << row.name;
        EXPECT_EQ(got.nMax, row.wantMax) << row.name;
        EXPECT_EQ(got.nPage, row.wantPage) << row.name;
        EXPECT_EQ(got.nPos, row.wantPos) << row.name;
        EXPECT_EQ(got.nTrackPos, row.wantPos) << row.name << ": no thumb is dragged";
        // WS_VSCROLL goes away when the page covers the whole range, unless SIF_DISABLENOSCROLL
        // was given.
        EXPECT_EQ(HasStyle(window, WS_VSCROLL), row.shown) << row.name;
    }
}

TEST_F(ScrollBarsTest, TheOlderCallsAnswerThroughTheSameBarsAndFailWithoutOne)
{
    HWND plain = Child(0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // The error is reset, so the code read next comes from GetScrollInfo.
    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &info)) << "a window never given a bar has none";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SCROLLBARS));
    EXPECT_EQ(Set(plain, SB_CTL, SIF_RANGE, 0, 5, 0, 0), 0) << "SB_CTL names only a scroll bar control";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SCROLLBARS));
    // A cbSize other than sizeof(SCROLLINFO) fails with 0 before anything is changed.
    const SCROLLINFO badSize{sizeof(SCROLLINFO) + 4, SIF_POS, 0, 0, 0, 3, 0};
    EXPECT_EQ(SetScrollInfo(plain, SB_VERT, &badSize, FALSE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HWND control = Child(SBS_VERT, kBar, kLength, WC_SCROLLBAR);
    const SCROLLINFO empty = Info(control, SB_CTL);
    EXPECT_EQ(empty.nMin, 0);
    EXPECT_EQ(empty.nMax, 0) << "a control's range starts empty";

    HWND window = Child(WS_VSCROLL);
    int low = -1, high = -1;
    // SetScrollPos answers the old position: 0 from the fresh 0..100 bar, then 30.
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 30, TRUE), 0) << "answers the position before";
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 40, TRUE), 30);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 40);
    EXPECT_TRUE(SetScrollRange(window, SB_VERT, 0, 20, TRUE));
    EXPECT_TRUE(GetScrollRange(window, SB_VERT, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 20);
    // The new range 0..20 pulls position 40 down to 20.
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 20) << "the position stays within the new range";
    // Both messages answer 0 here, the control's position before each call.
    EXPECT_EQ(SendMessageW(control, SBM_SETRANGE, 0, 10), 0);
    EXPECT_EQ(SendMessageW(control, SBM_SETPOS, 7, TRUE), 0);
    EXPECT_EQ(SendMessageW(control, SBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 7) << "the messages and the calls share the control's bar";
    EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));
    // EnableScrollBar answers FALSE when the arrows are already in the state asked for.
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH)) << "already so";
    EXPECT_TRUE(EnableScrollBar(window, SB_VERT, ESB_ENABLE_BOTH));
}

TEST_F(ScrollBarsTest, TheClientAreaNarrowsWhenABarAppearsAndWidensWhenItGoes)
{
    // This window is 100 x 80, not kLength high, and starts with no bar.
    HWND window = Child(0, 100, 80);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 100);
    Settle();
    // A bar appearing or going reframes the window in place: no move, size, z-order change or
    // activation. The expected WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED entries carry these
    // flags.
    constexpr LPARAM kFrameChange = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    // Each change must produce exactly these three messages, with WM_SIZE carrying the new client
    // size.
    auto placed = [&](int width, int height) {
        return std::vector<LoggedMessage>{{window, WM_WINDOWPOSCHANGING, false, 0, kFrameChange},
                                          {window, WM_WINDOWPOSCHANGED, false, 0, kFrameChange},
                                          {window, WM_SIZE, false, SIZE_RESTORED, MAKELPARAM(width, height)}};
    };
    struct Row {
        const char* name;
        std::function<void()> call;
        int width, height;
    } rows[] = {
        {"a range to scroll shows the bar", [&] { SetScrollRange(window, SB_VERT, 0, 10, TRUE); }, 100 - kBar, 80},
        {"the horizontal bar too", [&] { ShowScrollBar(window, SB_HORZ, TRUE); }, 100 - kBar, 80 - kBar},
        {"a page of the whole range hides the vertical bar",
         [&] { Set(window, SB_VERT, SIF_PAGE, 0, 0, 11, 0); }, 100, 80 - kBar},
        {"hiding the horizontal one gives the window back", [&] { ShowScrollBar(window, SB_BOTH, FALSE); }, 100, 80},
    };
    for (const Row& row : rows) {
        row.call();
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, row.width) << row.name;
        EXPECT_EQ(client.bottom, row.height) << row.name;
        // WM_MOVE is left out of the comparison.
        EXPECT_TRUE(SameMessages(placed(row.width, row.height), Without(Settle(), {WM_MOVE}))) << row.name;
    }
    Set(window, SB_VERT, SIF_POS, 0, 0, 0, 5);
    // A new position alone must send nothing.
    EXPECT_TRUE(SameMessages({}, Settle())) << "a new position leaves the frame as it is";
}

struct TapRow {
    const char* name;
    POINT at;  // on the screen
    std::vector<WORD> requests;
};

// The window's bar from 0 to 100 without a page, its thumb at 50: arrows at
// screen y 70 to 95 and 222 to 247, the thumb from 146 to 171.
TEST_F(ScrollBarsTest, ATapOnEachPartSendsItsRequestThenEndScroll)
{
    HWND window = Child(WS_VSCROLL);
    Set(window, SB_VERT, SIF_RANGE | SIF_POS, 0, 100, 0, 50);
    // x = 0 + 10 + 100 - 13 = 97, the middle column of the bar. top = 70, the bar's top on screen.
    const int x = kParent.x + kChild.x + 100 - kBar / 2;
    const int top = kParent.y + kChild.y;
    // The taps land on screen y 80 (up arrow), 238 (down arrow), 116 (track 96..145) and 186
    // (track 172..221). The last tap is at x 71, in the client area.
    const TapRow rows[] = {
        {"up arrow", {x, top + 10}, {SB_LINEUP, SB_ENDSCROLL}},
        {"down arrow", {x, top + kLength - 10}, {SB_LINEDOWN, SB_ENDSCROLL}},
        {"track above the thumb", {x, top + kBar + 20}, {SB_PAGEUP, SB_ENDSCROLL}},
        {"track below the thumb", {x, top + kBar + 90}, {SB_PAGEDOWN, SB_ENDSCROLL}},
        {"the client area is no bar", {x - kBar, top + 10}, {}},
    };
    for (const TapRow& row : rows) {
        // A down and an up at the same point make a tap.
        Pen(row.at, true);
        Pen(row.at, false);
        std::vector<LoggedMessage> expected;
        for (WORD request : row.requests)
            expected.push_back(Scroll(window, WM_VSCROLL, request));
        EXPECT_TRUE(SameMessages(expected, Scrolls())) << row.name;
        EXPECT_EQ(GetScrollPos(window, SB_VERT), 50) << row.name << ": the program moves the thumb, not the bar";
    }
    // Only the up arrow is greyed. A tap on it must send nothing, not even SB_ENDSCROLL.
    EnableScrollBar(window, SB_VERT, ESB_DISABLE_UP);
    Pen(rows[0].at, true);
    Pen(rows[0].at, false);
    EXPECT_TRUE(SameMessages({}, Scrolls())) << "a grey arrow takes no pen";
}

TEST_F(ScrollBarsTest, AControlTellsItsParentWithItsHandle)
{
    // A horizontal control 178 long and 26 high, at screen x 10..187 and y 70..95.
    HWND control = Child(SBS_HORZ, kLength, kBar, WC_SCROLLBAR);
    Set(control, SB_CTL, SIF_RANGE | SIF_POS, 0, 100, 0, 50);
    // y = 83 is the bar's middle row, and left = 10 is its left edge.
    const int y = kParent.y + kChild.y + kBar / 2;
    const int left = kParent.x + kChild.x;
    // With the thumb at 50, it covers 76..101 from the left edge (screen 86..111). x 15 and 183
    // hit the arrows, and 126 lies on the track right of the thumb.
    const TapRow rows[] = {
        {"left arrow", {left + 5, y}, {SB_LINELEFT, SB_ENDSCROLL}},
        {"right arrow", {left + kLength - 5, y}, {SB_LINERIGHT, SB_ENDSCROLL}},
        {"track right of the thumb", {left + kBar + 90, y}, {SB_PAGERIGHT, SB_ENDSCROLL}},
    };
    for (const TapRow& row : rows) {
        Pen(row.at, true);
        Pen(row.at, false);
        std::vector<LoggedMessage> expected;
        for (WORD request : row.requests)
            expected.push_back(Scroll(parent_, WM_HSCROLL, request, 0, control));
        EXPECT_TRUE(SameMessages(expected, Scrolls())) << row.name;
    }
}

// One pixel of the track is one position here: the thumb follows the pen
// from where it was taken, stops at the end, and lands where it is let go.
// The queue merges pen moves, so each move is made once the one before it
// was heard of.
TEST_F(ScrollBarsTest, DraggingTheThumbTracksThePositionAndEndsWhereItIsLetGo)
{
    // Posting this marker starts the drag chain from inside the message loop.
    constexpr UINT kStart = WM_USER + 6;
    HWND window = Child(WS_VSCROLL);
    Set(window, SB_VERT, SIF_RANGE | SIF_POS, 0, 100, 0, 50);
    const int x = kParent.x + kChild.x + 100 - kBar / 2;
    // For position 50, the thumb's top is 70 + 26 + 50 = 146.
    const int thumbTop = kParent.y + kChild.y + kBar + 50;
    // The pen was taken 4 pixels below the thumb's top. Moving to 14 moves the thumb 10 pixels, to
    // position 60. Moving to 34 gives 30 pixels, position 80. 400 lies past the track's end, which
    // clamps to 100.
    const std::vector<std::vector<int>> steps = {{14}, {34}, {400, 399, -1}};  // pixels below the thumb's top; -1 lifts
    size_t next = 0;
    int seenTrackPos = -1;
    // Each SB_THUMBTRACK records the track position and then makes the next step. A move is
    // therefore injected only after the previous one was heard, and merged moves cannot hide a
    // step. kStart makes the first step.
    MessageLog::Instance().reaction = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        const bool tracked = message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK;
        if (tracked) {
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window, SB_VERT, &info);
            seenTrackPos = info.nTrackPos;
        }
        if ((tracked || message == kStart) && next < steps.size()) {
            for (int dy : steps[next])
                Pen({x, thumbTop + (dy < 0 ? 399 : dy)}, dy >= 0);
            ++next;
        }
        return std::nullopt;
    };
    Pen({x, thumbTop + 4}, true);
    PostMessageW(window, kStart, 0, 0);
    // Three tracks are expected, then SB_THUMBPOSITION at 100 and SB_ENDSCROLL when the pen lifts.
    EXPECT_TRUE(SameMessages({{window, kStart, true, 0, 0},
                              Scroll(window, WM_VSCROLL, SB_THUMBTRACK, 60),
                              Scroll(window, WM_VSCROLL, SB_THUMBTRACK, 80),
                              Scroll(window, WM_VSCROLL, SB_THUMBTRACK, 100),
                              Scroll(window, WM_VSCROLL, SB_THUMBPOSITION, 100),
                              Scroll(window, WM_VSCROLL, SB_ENDSCROLL)},
                             Scrolls()));
    EXPECT_EQ(seenTrackPos, 100) << "SIF_TRACKPOS tells where the dragged thumb stands";
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 50) << "the position waits for the program";
}

// The first repeat comes 400 ms after the press, the next ones every 100 ms,
// as long as the pen stays down. A millisecond before each is due, the
// marker looks for a timer message and finds none.
TEST_F(ScrollBarsTest, HoldingAnArrowRepeatsOnTheTimer)
{
    constexpr UINT kMarker = WM_USER + 5;
    HWND window = Child(WS_VSCROLL);
    // The down arrow, 5 pixels above the bar's bottom: y = 70 + 178 - 5 = 243.
    const POINT arrow{kParent.x + kChild.x + 100 - kBar / 2, kParent.y + kChild.y + kLength - 5};
    int lines = 0;
    int early = 0;  // timer messages found a millisecond before a repeat
    // After the first line the clock moves 399 ms and the marker adds the last 1, so the 400 ms
    // repeat falls due. After the second, 99 + 1 gives the 100 ms one. The third line lifts the
    // pen, which ends with SB_ENDSCROLL.
    MessageLog::Instance().reaction = [&](HWND w, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_LINEDOWN) {
            ++lines;
            if (lines < 3) {
                CeClockAdvance(lines == 1 ? 399 : 99);
                PostMessageW(w, kMarker, 0, 0);
            } else {
                Pen(arrow, false);
            }
        }
        if (message == kMarker) {
            MSG msg;
            // PM_NOREMOVE only counts a pending WM_TIMER and leaves it in the queue.
            early += PeekMessageW(&msg, w, WM_TIMER, WM_TIMER, PM_NOREMOVE) ? 1 : 0;
            CeClockAdvance(1);
        }
        return std::nullopt;
    };
    Pen(arrow, true);
    const LoggedMessage line = Scroll(window, WM_VSCROLL, SB_LINEDOWN);
    const LoggedMessage marker{window, kMarker, false, 0, 0};
    EXPECT_TRUE(SameMessages({line, marker, line, marker, line, Scroll(window, WM_VSCROLL, SB_ENDSCROLL)},
                             Scrolls()));
    EXPECT_EQ(early, 0);
}

TEST_F(ScrollBarsTest, ABarIsDrawnWithArrowsTrackAndAThumbSizedToThePage)
{
    HWND window = Child(WS_VSCROLL);
    // The page of 50 over 100 positions gives 126 / 2 = 63 pixels of thumb.
    Set(window, SB_VERT, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 0);  // a thumb of half the track: 63 pixels
    // left = 84 is the bar's left column, and cx = 97 its middle.
    const int left = kParent.x + kChild.x + 100 - kBar, cx = left + kBar / 2;
    const int top = kParent.y + kChild.y;
    // arrowMiddle is y 83. At position 0 the thumb starts at top + kBar = 96, so its last row is
    // 158 and the track resumes at 159.
    const int arrowMiddle = top + kBar / 2, thumbEnd = top + kBar + 63;
    struct Row {
        const char* name;
        int x, y;
        uint16_t expected;
    };
    const Row rows[] = {
        {"the arrow box's frame", left, top + 5, Sys565(COLOR_WINDOWFRAME)},
        {"the arrow box's face", left + 3, top + 3, Sys565(COLOR_BTNFACE)},
        {"the up arrow", cx, arrowMiddle, Sys565(COLOR_BTNTEXT)},
        {"the thumb's face", cx, top + kBar + 30, Sys565(COLOR_BTNFACE)},
        {"the thumb's last row, its frame", cx, thumbEnd - 1, Sys565(COLOR_WINDOWFRAME)},
        {"the track below the thumb", cx, thumbEnd + 1, Sys565(COLOR_SCROLLBAR)},
        {"the down arrow", cx, top + kLength - kBar / 2, Sys565(COLOR_BTNTEXT)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, row.y), row.expected) << row.name;

    // SIF_PAGE is not in the mask, so the page stays 50 over 10 positions and nothing scrolls.
    // SIF_DISABLENOSCROLL keeps the bar, drawn greyed.
    Set(window, SB_VERT, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 9, 0, 0);
    EXPECT_EQ(Pixel(cx, arrowMiddle), Sys565(COLOR_GRAYTEXT)) << "grey arrows when nothing scrolls";
    EXPECT_EQ(Pixel(cx, top + kBar + 30), Sys565(COLOR_SCROLLBAR)) << "and no thumb";
    // The range 0..99 with the same page of 50 scrolls again.
    Set(window, SB_VERT, SIF_RANGE, 0, 99, 0, 0);
    EXPECT_EQ(Pixel(cx, arrowMiddle), Sys565(COLOR_BTNTEXT)) << "black again once it scrolls";
}

}  // namespace
}  // namespace ce::test
