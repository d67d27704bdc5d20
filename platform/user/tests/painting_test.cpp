// The non-client area and painting through the window tree: frames and
// scroll bars take their share of the window, parents paint before their
// children, and no stale pixels stay after a move, a hide or a relayout.
#include "device_fixture.h"

#include "user/user_internal.h"

#include <map>

namespace ce::test {
namespace {

// Each constant is the 16-bit value that PaintedPixel returns where a solid brush of the matching
// RGB colour, or a black frame line, was painted.
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlack = 0x0000;

// Logging windows that erase with a solid brush.
LPCWSTR BrushClass(COLORREF colour)
{
    // One registered class per colour for the whole process. Each colour's brush and class are
    // created once, and later calls return the stored name. That name's buffer does not move,
    // because map nodes stay put.
    static std::map<COLORREF, std::u16string> names;
    auto it = names.find(colour);
    if (it != names.end())
        return it->second.c_str();
    // The class name is "testBrush" followed by the colour's decimal digits, one char16_t per
    // ASCII digit, so distinct COLORREF values give distinct names.
    std::u16string name = u"testBrush";
    for (char c : std::to_string(colour))
        name += static_cast<char16_t>(c);
    WNDCLASSW wc{};
    // Windows of this class log what they hear. Their background is erased with the class brush,
    // which is what the pixel checks read back.
    wc.lpfnWndProc = MessageLog::Procedure;
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = name.c_str();
    RegisterClassW(&wc);
    // The returned pointer is the map's copy, not the local name, which ends with this call.
    return names.emplace(colour, name).first->second.c_str();
}

// Builds solid-coloured windows and reads what was painted, in screen coordinates.
class PaintingTest : public WindowTest {
protected:
    // Every window is made visible. Only top-level windows are passed to Keep; children are left
    // to go with their parent. For a child, x and y are in the parent's client area.
    HWND Make(COLORREF colour, DWORD style, HWND parent, int x, int y, int w, int h, DWORD exStyle = 0)
    {
        HWND window = CreateWindowExW(exStyle, BrushClass(colour), u"", style | WS_VISIBLE, x, y, w, h, parent,
                                      nullptr, nullptr, nullptr);
        return parent ? window : Keep(window);
    }
    static uint16_t Pixel(int x, int y) { return PaintedPixel(x, y); }
};

TEST_F(PaintingTest, MetricsOfTheFrameAndScrollBarsScaleWithTheScreen)
{
    // The expected pixel counts hold only for this screen size.
    static_assert(InProcessDevice::kWidth == 480, "the rows are for a 192-dpi screen");
    const std::pair<int, int> rows[] = {
        {SM_CXBORDER, 2}, {SM_CYBORDER, 2},      {SM_CXEDGE, 4},        {SM_CYEDGE, 4},
        {SM_CXDLGFRAME, 6}, {SM_CXVSCROLL, 26},  {SM_CYHSCROLL, 26},    {SM_CYVTHUMB, 26},
        {SM_CXHTHUMB, 26},  {SM_CYVSCROLL, 26},  {SM_CXFOCUSBORDER, 2}, {SM_CYFOCUSBORDER, 2},
    };
    for (auto [index, pixels] : rows)
        EXPECT_EQ(GetSystemMetrics(index), pixels) << "metric " << index;
}

struct FrameRow {
    const char* name;
    DWORD style;
    DWORD exStyle;
    // For example, the "border" row gives 98 - 2 = 96 by 78 - 2 = 76 pixels of client.
    RECT client;  // in the window, at 480 x 640
};

TEST_F(PaintingTest, TheClientAreaLiesWithinTheFrameAndScrollBars)
{
    // Each client rect is the 100 x 80 window minus its frame and bars. A border takes 2 pixels a
    // side, a client edge 4, both together 6, and a bar 26. "Both scroll bars in a border" is 100
    // - 2 - 2 - 26 = 70 wide (right 72) and 80 - 4 - 26 = 50 high (bottom 52).
    const FrameRow rows[] = {
        {"no frame", 0, 0, {0, 0, 100, 80}},
        {"border", WS_BORDER, 0, {2, 2, 98, 78}},
        {"client edge", 0, WS_EX_CLIENTEDGE, {4, 4, 96, 76}},
        {"border and client edge", WS_BORDER, WS_EX_CLIENTEDGE, {6, 6, 94, 74}},
        {"dialog frame", WS_DLGFRAME, 0, {6, 6, 94, 74}},
        {"caption is a dialog frame here", WS_CAPTION, 0, {6, 6, 94, 74}},
        {"vertical scroll bar", WS_VSCROLL, 0, {0, 0, 74, 80}},
        {"both scroll bars in a border", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {2, 2, 72, 52}},
    };
    // The parent has no frame, so its client origin is screen (10, 60), and the child's offsets
    // add to it directly.
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 10, 60, 300, 300);
    for (const FrameRow& row : rows) {
        // The log is cleared, so the Settle below sees only this row's child.
        MessageLog::Instance().Clear();
        HWND child = Make(RGB(0, 0, 255), WS_CHILD | row.style, parent, 20, 30, 100, 80, row.exStyle);
        const int cw = row.client.right - row.client.left, ch = row.client.bottom - row.client.top;
        RECT r;
        GetClientRect(child, &r);
        EXPECT_EQ(r.right, cw) << row.name;
        EXPECT_EQ(r.bottom, ch) << row.name;
        GetWindowRect(child, &r);
        // The window rect includes the frame, so its left and bottom are the same in every row: 10
        // + 20 and 60 + 30 + 80.
        EXPECT_EQ(r.left, 10 + 20) << row.name;
        EXPECT_EQ(r.bottom, 60 + 30 + 80) << row.name;
        POINT p{0, 0};
        ClientToScreen(child, &p);
        // The client origin on screen is the window's screen origin (30, 90) moved in by the
        // frame's left and top. For the border row that is (32, 92).
        EXPECT_EQ(p.x, 30 + row.client.left) << row.name;
        EXPECT_EQ(p.y, 90 + row.client.top) << row.name;
        ScreenToClient(child, &p);
        EXPECT_EQ(p.x, 0) << row.name;
        POINT q{1, 2};
        // MapWindowPoints adds the child's client origin in the parent (20 + left, 30 + top) and
        // returns both offsets packed, x in the low word and y in the high. For the border row
        // that is MAKELONG(22, 32), and q becomes (23, 34).
        const int offsets = MapWindowPoints(child, parent, &q, 1);
        EXPECT_EQ(q.x, 1 + 20 + row.client.left) << row.name;
        EXPECT_EQ(q.y, 2 + 30 + row.client.top) << row.name;
        EXPECT_EQ(offsets, MAKELONG(20 + row.client.left, 30 + row.client.top)) << row.name;
        auto log = Settle();
        // WM_SIZE carries the client size and WM_MOVE the client origin in the parent's client
        // area, so both depend on the frame. All other messages are dropped.
        std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_SIZE && m.message != WM_MOVE; });
        EXPECT_TRUE(SameMessages({{child, WM_SIZE, false, SIZE_RESTORED, MAKELPARAM(cw, ch)},
                                  {child, WM_MOVE, false, 0, MAKELPARAM(20 + row.client.left, 30 + row.client.top)}},
                                 log))
            << row.name;
        // The child is destroyed, so the next row's child is alone in the parent.
        DestroyWindow(child);
    }
}

TEST_F(PaintingTest, ParentsPaintBeforeTheirChildrenAndLowerSiblingsBeforeHigherOnes)
{
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 200, 200);
    // upper is created before lower. The expectations below treat it as the higher sibling: lower
    // paints first, and upper's blue wins where they overlap at parent (30..59, 30..59).
    HWND upper = Make(RGB(0, 0, 255), WS_CHILD, parent, 10, 10, 50, 50);
    HWND lower = Make(RGB(255, 0, 0), WS_CHILD, parent, 30, 30, 50, 50);
    HWND inner = Make(RGB(255, 0, 0), WS_CHILD, upper, 5, 5, 10, 10);
    // The log is settled and drained after the device goes idle, so only the paints caused by the
    // InvalidateRect below are compared.
    Settle();
    CeWaitIdle();
    MessageLog::Instance().Take();
    // TRUE erases the parent's whole client area, which also covers the three children.
    InvalidateRect(parent, nullptr, TRUE);
    MessageLog::Instance().Pump();
    auto log = MessageLog::Instance().Take();
    std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_PAINT; });
    EXPECT_TRUE(SameMessages({{parent, WM_PAINT, true, 0, 0},
                              {lower, WM_PAINT, true, 0, 0},
                              {upper, WM_PAINT, true, 0, 0},
                              {inner, WM_PAINT, true, 0, 0}},
                             log))
        << "a parent without WS_CLIPCHILDREN invalidates the children it covers";
    // Screen (45, 105) is parent client (45, 45), inside both upper (10..59) and lower (30..79).
    EXPECT_EQ(Pixel(45, 60 + 45), kBlue) << "the upper sibling shows where they overlap";
}

struct StaleRow {
    const char* name;
    std::function<void(HWND parent, HWND child)> change;
    POINT parentShows;  // screen pixels where the parent must show again
    POINT childShows;   // where the child must show, or {-1, -1}
};

TEST_F(PaintingTest, NoStalePixelsStayAfterAMoveAHideOrARelayout)
{
    // The parent sits at screen (0, 60). The child covers screen (20..59, 80..119), and the hidden
    // cover covers (10..39, 70..99). When "moved", the child goes to (100..139, 160..199), so (30,
    // 90) must be white and (110, 170) blue. When "made smaller", it keeps (20..29, 80..89), and
    // the uncovered (45, 105) must turn white.
    const StaleRow rows[] = {
        {"moved", [](HWND, HWND c) { MoveWindow(c, 100, 100, 40, 40, TRUE); }, {30, 90}, {110, 170}},
        {"hidden", [](HWND, HWND c) { ShowWindow(c, SW_HIDE); }, {30, 90}, {-1, -1}},
        {"made smaller", [](HWND, HWND c) { MoveWindow(c, 20, 20, 10, 10, TRUE); }, {45, 105}, {25, 85}},
        {"covered by a sibling, then raised over it",
         [](HWND, HWND c) {
             // cover was created after the child and is the next window below it. Showing it and
             // raising it to the top paints red at (30, 90) before the child is raised back over
             // it.
             HWND cover = GetWindow(c, GW_HWNDNEXT);
             ShowWindow(cover, SW_SHOW);
             SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
             EXPECT_EQ(Pixel(30, 90), kRed);
             SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
         },
         {150, 250}, {30, 90}},
        {"parent repainted with WS_CLIPCHILDREN",
         [](HWND p, HWND) {
             // With WS_CLIPCHILDREN, the parent's full repaint whitens (150, 250) but must leave
             // the child's blue at (30, 90).
             SetWindowLongW(p, GWL_STYLE, GetWindowLongW(p, GWL_STYLE) | WS_CLIPCHILDREN);
             InvalidateRect(p, nullptr, TRUE);
         },
         {150, 250}, {30, 90}},
    };
    for (const StaleRow& row : rows) {
        // Each row builds a fresh tree, so no row sees what an earlier one left.
        HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 200, 200);
        HWND child = Make(RGB(0, 0, 255), WS_CHILD, parent, 20, 20, 40, 40);
        HWND cover = Make(RGB(255, 0, 0), WS_CHILD, parent, 10, 10, 30, 30);
        // Make shows every window, so the cover is hidden here. Only the row that shows it again
        // sees its red.
        ShowWindow(cover, SW_HIDE);
        // Screen (30, 90) is the child's client (10, 10). The row stops if the child is not
        // painted there before the change.
        ASSERT_EQ(Pixel(30, 90), kBlue) << row.name;
        row.change(parent, child);
        EXPECT_EQ(Pixel(row.parentShows.x, row.parentShows.y), kWhite) << row.name;
        // A childShows.x of -1 marks the row where the child is hidden.
        if (row.childShows.x >= 0) {
            EXPECT_EQ(Pixel(row.childShows.x, row.childShows.y), kBlue) << row.name;
        }
        // The row destroys its own parent, with its children, and drops the last entry of windows_
        // along with it.
        DestroyWindow(parent);
        windows_.pop_back();
    }
}

TEST_F(PaintingTest, ASiblingThatClipsSiblingsStaysOnTopWhenALowerOneRepaints)
{
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 200, 200);
    // Both siblings clip each other. upper is then raised explicitly, so their overlap at parent
    // (50..99, 50..99) belongs to it.
    HWND lower = Make(RGB(255, 0, 0), WS_CHILD | WS_CLIPSIBLINGS, parent, 0, 0, 100, 100);
    HWND upper = Make(RGB(0, 0, 255), WS_CHILD | WS_CLIPSIBLINGS, parent, 50, 50, 100, 100);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(Pixel(75, 135), kBlue);
    // Only lower is repainted. Its clipping must keep its red out of the part that upper covers.
    InvalidateRect(lower, nullptr, TRUE);
    EXPECT_EQ(Pixel(75, 135), kBlue) << "the lower sibling's paint does not stay over the upper one";
    // Screen (25, 85) is parent (25, 25), which is inside lower alone.
    EXPECT_EQ(Pixel(25, 85), kRed);
}

TEST_F(PaintingTest, FramesAreDrawnInTheDevicesLook)
{
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 200, 200);
    // The children lie at screen (10..59, 70..119) with a border, (100..149, 70..119) with a
    // client edge, and (10..59, 160..209) with a vertical bar.
    Make(RGB(0, 0, 255), WS_CHILD | WS_BORDER, parent, 10, 10, 50, 50);
    Make(RGB(0, 0, 255), WS_CHILD, parent, 100, 10, 50, 50, WS_EX_CLIENTEDGE);
    Make(RGB(0, 0, 255), WS_CHILD | WS_VSCROLL, parent, 10, 100, 50, 50);
    struct Row {
        const char* name;
        int x, y;
        uint16_t expected;
    };
    // The border is 2 pixels deep, so columns 10 and 11 are black and 12 is client. The client
    // edge is 4 deep, so its client starts at (104, 74). The 26-pixel bar takes columns 34..59,
    // leaving 33 as the last client column; its arrow face is checked 2 pixels in from the bar's
    // left and top.
    const Row rows[] = {
        {"border line", 10, 70, kBlack},
        {"border's inner pixel", 11, 71, kBlack},
        {"client inside the border", 12, 72, kBlue},
        {"client edge's shadow line", 101, 70, 0x8410},
        {"client edge's window-coloured rest", 102, 72, kWhite},
        {"client inside the edge", 104, 74, kBlue},
        {"client left of the scroll bar", 10 + 50 - 27, 170, kBlue},
        {"scroll bar's arrow box frame", 10 + 50 - 26, 170, kBlack},
        {"scroll bar's arrow box face", 10 + 50 - 26 + 2, 162, 0xC618},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, row.y), row.expected) << row.name;
}

TEST_F(PaintingTest, AFocusRectangleDrawnTwiceIsGone)
{
    // A frameless white window whose client origin is screen (0, 60).
    HWND window = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 100, 100);
    ASSERT_EQ(Pixel(10, 70), kWhite);
    HDC dc = GetDC(window);
    RECT r{10, 10, 30, 20};
    // DrawFocusRect works by XOR, so the second call below must restore every pixel it changed.
    ASSERT_TRUE(DrawFocusRect(dc, &r));
    ReleaseDC(window, dc);
    struct Row {
        int x, y;
        uint16_t expected;
    };
    // Dots where x + y (in the buffer) is even, two pixels deep on this screen.
    const Row rows[] = {{10, 10, kBlack}, {11, 10, kWhite}, {11, 11, kBlack}, {12, 12, kWhite},
                        {29, 19, kBlack}, {20, 15, kWhite}, {28, 16, kBlack}, {9, 9, kWhite}};
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, 60 + row.y), row.expected) << row.x << ", " << row.y;
    dc = GetDC(window);
    DrawFocusRect(dc, &r);
    ReleaseDC(window, dc);
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, 60 + row.y), kWhite) << row.x << ", " << row.y;
}

TEST_F(PaintingTest, ControlsTakeTheirParentsBrushOrTheSystemsDefault)
{
    HWND parent = Make(RGB(255, 255, 255), WS_POPUP, nullptr, 0, 60, 100, 100);
    // Any child window serves as the control here; ControlBrush is handed the control and a DC of
    // its own.
    HWND control = Make(RGB(0, 0, 255), WS_CHILD, parent, 0, 0, 10, 10);
    HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
    // Only WM_CTLCOLORSTATIC to the parent is answered. It sets the text colour on the DC passed
    // in wParam and returns own. Everything else gets nullopt and takes the normal path.
    MessageLog::Instance().reaction = [&](HWND w, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (w == parent && message == WM_CTLCOLORSTATIC) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(9, 9, 9));
            return reinterpret_cast<LRESULT>(own);
        }
        return std::nullopt;
    };
    HDC dc = GetDC(control);
    // The parent's brush comes back as is, and the colour it set stays on the control's DC.
    EXPECT_EQ(ControlBrush(control, dc, WM_CTLCOLORSTATIC), own);
    EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
    // The parent declines WM_CTLCOLOREDIT, so the default handling returns the COLOR_WINDOW brush.
    // It also overwrites the earlier RGB(9, 9, 9) with the window text and background colours.
    EXPECT_EQ(ControlBrush(control, dc, WM_CTLCOLOREDIT), GetSysColorBrush(COLOR_WINDOW))
        << "a parent that passes the message on leaves DefWindowProc's brush";
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ControlBrush(control, dc, WM_CTLCOLORBTN), GetSysColorBrush(COLOR_STATIC));
    EXPECT_EQ(ControlBrush(control, dc, WM_CTLCOLORSCROLLBAR), GetSysColorBrush(COLOR_SCROLLBAR));
    ReleaseDC(control, dc);
    // The reaction is cleared before own is deleted, so no later WM_CTLCOLORSTATIC can hand out
    // the deleted brush.
    MessageLog::Instance().reaction = nullptr;
    DeleteObject(own);
    // Only the WM_CTLCOLORSTATIC is compared. It carries the control's DC in wParam and the
    // control's handle in lParam; the DC is compared by value after its release.
    EXPECT_TRUE(SameMessages({{parent, WM_CTLCOLORSTATIC, false, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(control)}},
                             Settle(WM_CTLCOLORSTATIC)));
}

}  // namespace
}  // namespace ce::test
