// Windows on the device: activation and focus, z-order, pen and keys,
// painting and the composed screen, metrics.
#include "device_fixture.h"

#include "server/compositor.h"
#include "user/window_pixels.h"

namespace ce::test {
namespace {

// Standalone fixture that puts the clock under manual control and records the windows made through
// Make so they can be destroyed at teardown.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        // Starts every test with an empty log.
        MessageLog::Instance().Clear();
    }
    void TearDown() override
    {
        for (HWND w : windows_)
            DestroyWindow(w);
        // Pumping after the destroys drains their messages before the clear, so the next test
        // starts with an empty queue.
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }
    // Tests that destroy their windows themselves call CreateLogWindow directly and leave windows_
    // alone.
    HWND Make(int x, int y, int w, int h, DWORD exStyle = 0)
    {
        HWND window = CreateLogWindow(x, y, w, h, exStyle);
        windows_.push_back(window);
        return window;
    }
    // Device contexts differ from run to run.
    static std::vector<LoggedMessage> WithoutWParam(std::vector<LoggedMessage> log)
    {
        // Zeroing wParam everywhere also discards it for messages where it is stable, so logs
        // compared through here cannot check wParam.
        for (auto& m : log)
            m.wParam = 0;
        return log;
    }
    static void Tap(int x, int y)
    {
        CeInjectPen(x, y, TRUE);
        CeInjectPen(x, y, FALSE);
    }
    // Reads the composed screen in row-major order at y * width + x. The point must lie on the
    // screen.
    static uint16_t Pixel(int x, int y)
    {
        int width = 0;
        const WORD* screen = CeScreenPixels(&width, nullptr);
        return screen[y * width + x];
    }
    // Paints the window's whole 16-bit buffer one colour, then reports the whole rectangle as
    // damaged so the new pixels reach the screen. A failed ASSERT returns from this helper only.
    static void Fill(HWND window, uint16_t colour)
    {
        auto pixels = GetWindowPixels(window);
        ASSERT_TRUE(pixels);
        auto* bits = static_cast<uint16_t*>(pixels->buffer.bits);
        std::fill(bits, bits + pixels->buffer.width * pixels->buffer.height, colour);
        pixels->onDamage({0, 0, pixels->buffer.width, pixels->buffer.height});
    }
    std::vector<HWND> windows_;
};

// The flags ShowWindow places a window with.
constexpr LPARAM kHide = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOACTIVATE;
// Unlike kHide it does not carry SWP_NOACTIVATE, because showing a window may activate it.
constexpr LPARAM kShow = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW;

// b was made last, so it is foreground and holds the focus. Its hide completes before any
// activation message. Deactivation then reaches b and activation reaches a, each naming the other
// in lParam.
TEST_F(WindowsTest, HidingTheActiveWindowDeactivatesItAfterItIsHidden)
{
    HWND a = Make(0, 60, 100, 100);
    HWND b = Make(50, 60, 100, 100);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), b);
    ASSERT_EQ(GetFocus(), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_TRUE(SameMessages(
        {
            {b, WM_SHOWWINDOW, false, FALSE, 0},
            {b, WM_WINDOWPOSCHANGING, false, 0, kHide},
            {b, WM_WINDOWPOSCHANGED, false, 0, kHide},
            {b, WM_NCACTIVATE, false, FALSE, 0},
            {b, WM_ACTIVATE, false, WA_INACTIVE, reinterpret_cast<LPARAM>(a)},
            {b, WM_KILLFOCUS, false, 0, 0},
            {a, WM_NCACTIVATE, false, TRUE, 0},
            {a, WM_ACTIVATE, false, WA_ACTIVE, reinterpret_cast<LPARAM>(b)},
            {a, WM_SETFOCUS, false, 0, 0},
        },
        Settle()));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetActiveWindow(), a);
}

// Activation leaves the thread: WM_ACTIVATEAPP comes between WM_ACTIVATE and
// the loss of focus.
TEST_F(WindowsTest, HidingTheThreadsLastShownWindowDeactivatesTheApplication)
{
    HWND a = Make(0, 60, 100, 100);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), a);
    ShowWindow(a, SW_HIDE);
    // With no other window to take over, WM_ACTIVATE names no window and the thread gets
    // WM_ACTIVATEAPP FALSE.
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_SHOWWINDOW, false, FALSE, 0},
            {a, WM_WINDOWPOSCHANGING, false, 0, kHide},
            {a, WM_WINDOWPOSCHANGED, false, 0, kHide},
            {a, WM_NCACTIVATE, false, FALSE, 0},
            {a, WM_ACTIVATE, false, WA_INACTIVE, 0},
            {a, WM_ACTIVATEAPP, false, FALSE, 0},
            {a, WM_KILLFOCUS, false, 0, 0},
        },
        Settle()));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

// Both windows start hidden. Activation happens between WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED. Only the first show, which brings the thread from no active window, sends
// WM_ACTIVATEAPP.
TEST_F(WindowsTest, ShowingAWindowActivatesItWithinItsPlacement)
{
    HWND a = CreateLogWindow(0, 60, 100, 100, 0, false);
    windows_.push_back(a);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), nullptr);
    ShowWindow(a, SW_SHOW);
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_SHOWWINDOW, false, TRUE, 0},
            {a, WM_WINDOWPOSCHANGING, false, 0, kShow},
            {a, WM_ACTIVATEAPP, false, TRUE, 0},
            {a, WM_NCACTIVATE, false, TRUE, 0},
            {a, WM_ACTIVATE, false, WA_ACTIVE, 0},
            {a, WM_SETFOCUS, false, 0, 0},
            {a, WM_WINDOWPOSCHANGED, false, 0, kShow},
        },
        Settle()));
    HWND b = CreateLogWindow(50, 60, 100, 100, 0, false);
    windows_.push_back(b);
    Settle();
    ShowWindow(b, SW_SHOW);
    EXPECT_TRUE(SameMessages(
        {
            {b, WM_SHOWWINDOW, false, TRUE, 0},
            {b, WM_WINDOWPOSCHANGING, false, 0, kShow},
            {a, WM_NCACTIVATE, false, FALSE, 0},
            {a, WM_ACTIVATE, false, WA_INACTIVE, reinterpret_cast<LPARAM>(b)},
            {a, WM_KILLFOCUS, false, 0, 0},
            {b, WM_NCACTIVATE, false, TRUE, 0},
            {b, WM_ACTIVATE, false, WA_ACTIVE, reinterpret_cast<LPARAM>(a)},
            {b, WM_SETFOCUS, false, 0, 0},
            {b, WM_WINDOWPOSCHANGED, false, 0, kShow},
        },
        Settle()))
        << "no WM_ACTIVATEAPP between two windows of one thread";
}

struct PlacementRow {
    const char* name;
    int x, y, width, height;
    // flags also names the parts that stay unchanged, through SWP_NOMOVE and SWP_NOSIZE.
    LPARAM flags;  // of both WM_WINDOWPOS messages
    bool moved, resized;
};

TEST_F(WindowsTest, APlacementIsAnnouncedAndItsChangesReported)
{
    // MoveWindow neither changes the z-order nor activates. Each row adds the flags for the parts
    // it leaves unchanged.
    constexpr LPARAM kMove = SWP_NOZORDER | SWP_NOACTIVATE;
    // The rows start from (0,60) at 100 by 100. For example, "resized" keeps (0,60), so SWP_NOMOVE
    // joins the flags and only WM_SIZE follows the pair.
    const PlacementRow rows[] = {
        {"moved", 10, 70, 100, 100, kMove | SWP_NOSIZE, true, false},
        {"resized", 0, 60, 50, 40, kMove | SWP_NOMOVE, false, true},
        {"moved and resized", 5, 65, 60, 30, kMove, true, true},
        {"unchanged", 0, 60, 100, 100, kMove | SWP_NOMOVE | SWP_NOSIZE, false, false},
    };
    // Each row gets a fresh window and destroys it at the end, so no row inherits another's
    // placement.
    for (const PlacementRow& row : rows) {
        HWND a = CreateLogWindow(0, 60, 100, 100);
        Settle();
        MoveWindow(a, row.x, row.y, row.width, row.height, TRUE);
        std::vector<LoggedMessage> expected = {{a, WM_WINDOWPOSCHANGING, false, 0, row.flags},
                                               {a, WM_WINDOWPOSCHANGED, false, 0, row.flags}};
        // WM_MOVE, then WM_SIZE, after the WM_WINDOWPOS pair.
        if (row.moved)
            expected.push_back({a, WM_MOVE, false, 0, MAKELPARAM(row.x, row.y)});
        if (row.resized)
            expected.push_back({a, WM_SIZE, false, SIZE_RESTORED, MAKELPARAM(row.width, row.height)});
        EXPECT_TRUE(SameMessages(expected, Settle())) << row.name;
        RECT r;
        GetWindowRect(a, &r);
        EXPECT_EQ(r.left, row.x) << row.name;
        // The bottom edge is y plus height. For "moved and resized" that is 65 + 30 = 95.
        EXPECT_EQ(r.bottom, row.y + row.height) << row.name;
        DestroyWindow(a);
        Settle();
    }
}

TEST_F(WindowsTest, WindowTextIsKeptAndFoundByName)
{
    RegisterLogWindowClass();
    HWND a = CreateWindowExW(0, MessageLog::kClass, u"First title", WS_POPUP, 0, 60, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    windows_.push_back(a);
    WCHAR text[64];
    // The count is the 11 characters without the terminator.
    EXPECT_EQ(GetWindowTextW(a, text, 64), 11);
    EXPECT_EQ(std::u16string(text), u"First title");
    // A buffer of 6 holds 5 characters plus the terminator.
    EXPECT_EQ(GetWindowTextW(a, text, 6), 5) << "cut to the buffer, with its terminator";
    EXPECT_EQ(std::u16string(text), u"First");
    EXPECT_EQ(FindWindowW(MessageLog::kClass, u"First title"), a);
    // A null class matches a window of any class.
    EXPECT_EQ(FindWindowW(nullptr, u"First title"), a);
    ASSERT_TRUE(SetWindowTextW(a, u"Second"));
    EXPECT_EQ(GetWindowTextLengthW(a), 6);
    // After SetWindowTextW the old title no longer finds the window.
    EXPECT_EQ(FindWindowW(MessageLog::kClass, u"First title"), nullptr);
    EXPECT_EQ(FindWindowW(MessageLog::kClass, u"Second"), a);
}

TEST_F(WindowsTest, TappingTheDesktopDeactivatesTheActiveWindow)
{
    HWND a = Make(0, 60, 100, 100);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), a);
    // (300,500) lies outside a, which covers x 0 to 99 and y 60 to 159. Only WM_ACTIVATE messages
    // are compared.
    Tap(300, 500);
    EXPECT_TRUE(SameMessages({{a, WM_ACTIVATE, false, WA_INACTIVE, 0}}, Settle(WM_ACTIVATE)));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowsTest, TappingAnotherWindowClickActivatesIt)
{
    HWND a = Make(0, 60, 100, 100);
    HWND b = Make(200, 60, 100, 100);
    Settle();
    // b was made last and is active. The tap at screen (10,70) is client (10,10) of a. Activation,
    // with WA_CLICKACTIVE, comes before the button messages.
    Tap(10, 70);
    EXPECT_TRUE(SameMessages(
        {
            {b, WM_NCACTIVATE, false, FALSE, 0},
            {b, WM_ACTIVATE, false, WA_INACTIVE, reinterpret_cast<LPARAM>(a)},
            {a, WM_NCACTIVATE, false, TRUE, 0},
            {a, WM_ACTIVATE, false, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(b)},
            {a, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(10, 10)},
            {a, WM_LBUTTONUP, true, 0, MAKELPARAM(10, 10)},
        },
        Without(Settle(), {WM_SETFOCUS, WM_KILLFOCUS})));
}

TEST_F(WindowsTest, ANoActivateWindowTakesThePenButNeverActivation)
{
    HWND a = Make(0, 60, 100, 100);
    // The strip keeps the pen but never becomes active. The tap at (205,70) is its client point
    // (5,10).
    HWND strip = Make(200, 60, 20, 60, WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), a);
    Tap(205, 70);
    EXPECT_TRUE(SameMessages(
        {
            {strip, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(5, 10)},
            {strip, WM_LBUTTONUP, true, 0, MAKELPARAM(5, 10)},
        },
        Settle()));
    EXPECT_EQ(GetForegroundWindow(), a);
    // SetFocus on the strip fails, returns null, and leaves the focus with a.
    EXPECT_EQ(SetFocus(strip), nullptr);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(WindowsTest, ThePenStaysWithItsWindowUntilLifted)
{
    HWND a = Make(0, 60, 100, 100);
    HWND b = Make(150, 60, 100, 100);
    SetForegroundWindow(a);
    Settle();
    // The press at (50,100) lands in a. The move and the lift over b still go to a, in a's client
    // coordinates. For example, (180,100) becomes (180,40), which lies beyond a's width of 100.
    CeInjectPen(50, 100, TRUE);
    CeInjectPen(180, 100, TRUE);
    CeInjectPen(190, 110, FALSE);
    auto log = Settle();
    std::erase_if(log, [](auto& m) { return m.message == WM_ACTIVATE || m.message == WM_SETFOCUS; });
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(50, 40)},
            {a, WM_MOUSEMOVE, true, MK_LBUTTON, MAKELPARAM(180, 40)},
            {a, WM_LBUTTONUP, true, 0, MAKELPARAM(190, 50)},
        },
        log));
    (void)b;
}

// A move replaces a move that waits unretrieved at the end of the input;
// one that was retrieved, or that a button message follows, stays.
TEST_F(WindowsTest, PenMovesCoalesceWhileUnretrieved)
{
    HWND a = Make(0, 60, 100, 100);
    Settle();
    // The four presses give one WM_LBUTTONDOWN, then moves to 20, 30 and 40. Nothing retrieves
    // them in between, so a single move with the last position remains.
    for (int x : {10, 20, 30, 40})
        CeInjectPen(x, 70, TRUE);
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(10, 10)},
            {a, WM_MOUSEMOVE, true, MK_LBUTTON, MAKELPARAM(40, 10)},
        },
        Settle()));
    // Here each move is followed by a button message before the next move arrives, so none of them
    // is replaced.
    CeInjectPen(50, 70, TRUE);
    CeInjectPen(50, 70, FALSE);
    CeInjectPen(60, 70, TRUE);
    CeInjectPen(70, 70, TRUE);
    CeInjectPen(70, 70, FALSE);
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_MOUSEMOVE, true, MK_LBUTTON, MAKELPARAM(50, 10)},
            {a, WM_LBUTTONUP, true, 0, MAKELPARAM(50, 10)},
            {a, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(60, 10)},
            {a, WM_MOUSEMOVE, true, MK_LBUTTON, MAKELPARAM(70, 10)},
            {a, WM_LBUTTONUP, true, 0, MAKELPARAM(70, 10)},
        },
        Settle()));
}

struct ZRow {
    const char* name;
    // raiseNormal means call SetWindowPos(normal, HWND_TOP). dropTopmost means call
    // SetWindowPos(topmost, HWND_NOTOPMOST). normalOnTop is the expected owner of the overlap.
    bool raiseNormal;    // SetWindowPos(normal, HWND_TOP)
    bool dropTopmost;    // SetWindowPos(topmost, HWND_NOTOPMOST)
    bool normalOnTop;    // expected owner of the overlap
};

TEST_F(WindowsTest, TopmostWindowsStayAboveTheRest)
{
    const ZRow rows[] = {
        {"topmost above a newer normal window", false, false, false},
        {"raising the normal window keeps it below", true, false, false},
        {"a window that left the band can be covered", true, true, true},
    };
    // Each row makes a fresh pair. The probe point (75,100) lies where both windows overlap, x 50
    // to 99.
    for (const ZRow& row : rows) {
        // topmost is made first. Without the topmost band, the newer normal window would lie above
        // it.
        HWND topmost = CreateLogWindow(0, 60, 100, 100, WS_EX_TOPMOST);
        HWND normal = CreateLogWindow(50, 60, 100, 100);
        // Distinct colours show on the screen which window owns the overlap pixel.
        Fill(topmost, 0xF800);
        Fill(normal, 0x001F);
        if (row.dropTopmost)
            SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (row.raiseNormal)
            SetWindowPos(normal, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        CeWaitIdle();
        // The check relies on CeInjectPen returning the window the pen hit, and compares it with
        // the pixel read afterwards.
        EXPECT_EQ(CeInjectPen(75, 100, TRUE), row.normalOnTop ? normal : topmost) << row.name;
        CeInjectPen(75, 100, FALSE);
        EXPECT_EQ(Pixel(75, 100), row.normalOnTop ? 0x001F : 0xF800) << row.name;
        DestroyWindow(normal);
        DestroyWindow(topmost);
        Settle();
    }
}

TEST_F(WindowsTest, KeysGoToTheFocusWindowAndTranslateToCharacters)
{
    HWND a = Make(0, 60, 100, 100);
    Settle();
    // With no shift state, the 'Q' key press translates to a lowercase 'q' character.
    CeInjectKey('Q', TRUE);
    CeInjectKey('Q', FALSE);
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_KEYDOWN, true, 'Q', 1},
            {a, WM_CHAR, true, 'q', 1},
            {a, WM_KEYUP, true, 'Q', static_cast<LPARAM>(0xC0000001u)},
        },
        Settle()));
}

TEST_F(WindowsTest, PaintingErasesValidatesAndReachesTheScreen)
{
    HWND a = Make(0, 60, 100, 100);
    Settle();
    Fill(a, 0x07E0);
    CeWaitIdle();
    // (10,300) lies below the window and shows the desktop colour. (10,5) lies above y 60 and
    // shows the taskbar colour.
    EXPECT_EQ(Pixel(10, 70), 0x07E0);
    EXPECT_EQ(Pixel(10, 300), cedev::Compositor::kDesktopColour);
    EXPECT_EQ(Pixel(10, 5), cedev::Compositor::kTaskbarColour);
    InvalidateRect(a, nullptr, TRUE);
    UpdateWindow(a);
    // UpdateWindow delivers WM_PAINT directly, and the erase request makes WM_ERASEBKGND follow
    // inside it. The log is taken without pumping. WithoutWParam drops the device context that
    // WM_ERASEBKGND carries.
    EXPECT_TRUE(SameMessages({{a, WM_PAINT, false, 0, 0}, {a, WM_ERASEBKGND, false, 0, 0}},
                             WithoutWParam(MessageLog::Instance().Take())));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, a, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "UpdateWindow validated through BeginPaint";
    // Removing WM_PAINT from the queue does not validate the window, so it comes again until
    // ValidateRect.
    InvalidateRect(a, nullptr, FALSE);
    ASSERT_TRUE(PeekMessageW(&msg, a, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_TRUE(PeekMessageW(&msg, a, WM_PAINT, WM_PAINT, PM_REMOVE)) << "WM_PAINT repeats until validated";
    ValidateRect(a, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, a, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(WindowsTest, TheScreenDeviceContextReadsTheComposedScreen)
{
    HWND a = Make(0, 60, 100, 100);
    Fill(a, 0xF800);
    CeWaitIdle();
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // The 16-bit value filled into the window reads back through the screen device context as pure
    // red.
    EXPECT_EQ(GetPixel(screen, 20, 80), RGB(255, 0, 0));
    SetPixel(screen, 20, 80, RGB(0, 0, 255));
    ReleaseDC(nullptr, screen);
    CeWaitIdle();
    EXPECT_EQ(Pixel(20, 80), 0xF800) << "writes to the screen DC never reach the screen";
}

TEST_F(WindowsTest, RectanglesAndLongs)
{
    // At (10,60) with a height of 80 the bottom edge is 140. After the move to (20,70), the client
    // rectangle measures 50 by 40 and client (5,5) maps to screen (25,75).
    HWND a = Make(10, 60, 100, 80);
    RECT r;
    ASSERT_TRUE(GetWindowRect(a, &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 140);
    MoveWindow(a, 20, 70, 50, 40, TRUE);
    ASSERT_TRUE(GetClientRect(a, &r));
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 40);
    POINT p{5, 5};
    ClientToScreen(a, &p);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 75);
    ScreenToClient(a, &p);
    EXPECT_EQ(p.x, 5);
    int marker = 0;
    SetWindowLongPtrW(a, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(GetWindowLongPtrW(a, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_TRUE(IsWindowVisible(a));
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(a));
    // Class-only lookup still finds a, even though it is now hidden.
    EXPECT_EQ(FindWindowW(u"TESTLOGWINDOW", nullptr), a);
}

TEST_F(WindowsTest, AChildDrawsInItsParentsBufferAndTakesThePenAtItsPlace)
{
    HWND parent = Make(0, 60, 200, 200);
    // The child at (50,50) in a parent at (0,60) has its top at 110 on the screen. It draws into
    // the parent's buffer, offset by its client origin.
    HWND child = CreateWindowExW(0, MessageLog::kClass, u"", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Settle();
    auto parentPixels = GetWindowPixels(parent);
    auto childPixels = GetWindowPixels(child);
    ASSERT_TRUE(parentPixels && childPixels);
    EXPECT_EQ(childPixels->buffer.bits, parentPixels->buffer.bits);
    EXPECT_EQ(childPixels->clientOrigin.x, 50);
    EXPECT_EQ(childPixels->clientOrigin.y, 50);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 110);
    // Screen (60,120) is the child's client point (10,10).
    Tap(60, 120);
    EXPECT_TRUE(SameMessages({{child, WM_LBUTTONDOWN, true, MK_LBUTTON, MAKELPARAM(10, 10)},
                              {child, WM_LBUTTONUP, true, 0, MAKELPARAM(10, 10)}},
                             Without(Settle(), {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_SHOWWINDOW})));
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)) << "a child shows only while its parent does";
}

TEST_F(WindowsTest, CreateParameterReachesWmCreate)
{
    // Static because a lambda without captures is needed to convert to a window procedure, so it
    // cannot capture a local variable.
    static LPVOID seen = nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CREATE)
            seen = reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams;
        return DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = u"createParamTest";
    RegisterClassW(&wc);
    int tag = 0;
    HWND w = CreateWindowExW(0, u"createParamTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, &tag);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen, &tag);
    DestroyWindow(w);
}

TEST_F(WindowsTest, MetricsScaleWithTheScreen)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), InProcessDevice::kWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), InProcessDevice::kHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 64);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 32);
    BYTE record[48] = {};
    // Sets the record's leading size field to 48, the size of the buffer passed in.
    record[0] = 48;
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, record, 0));
    EXPECT_EQ(reinterpret_cast<SIPINFO*>(record)->rcVisibleDesktop.top, 52);
}

}  // namespace
}  // namespace ce::test
