// The window manager under dialogs and controls: extra window bytes, parents,
// children in z-order and owners, enabling, style changes, the messages of
// creation and destruction.
#include "device_fixture.h"

namespace ce::test {
namespace {

// Fixture on top of WindowTest with two helpers: one makes logging child windows and one produces
// a single pen tap.
class WindowManagerTest : public WindowTest {
protected:
    // WS_CHILD is always added, so the default style gives a visible child. The window is not
    // passed to Keep. Destroying the parent takes it along, as the destruction test expects.
    HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE, int id = 0)
    {
        return CreateLogWindowEx(WS_CHILD | style, parent, x, y, w, h, 0, id);
    }
    // A press and a lift at one point with no move between them, so a tap yields WM_LBUTTONDOWN
    // and then WM_LBUTTONUP at the same coordinates.
    static void Tap(int x, int y)
    {
        CeInjectPen(x, y, TRUE);
        CeInjectPen(x, y, FALSE);
    }
};

// Only default handling, so the class's extra bytes change only through the test's own Get and Set
// calls.
LRESULT CALLBACK ExtraBytesProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(w, m, wp, lp);
}

// One probe of the extra window bytes: where it reads and writes, how wide the access is, and
// whether the offset lies inside the bytes.
struct LongRow {
    const char* name;
    int offset;
    bool pointerSized;  // GetWindowLongPtrW rather than GetWindowLongW
    // When false, the read must fail with ERROR_INVALID_INDEX, and the value written must not be
    // readable afterwards.
    bool valid;
};

TEST_F(WindowManagerTest, ExtraWindowBytesHoldLongsAtTheirOffsets)
{
    // Fixes the dialog layout the rows depend on: pointer-sized slots at 0, 8 and 16, and 30 extra
    // bytes in total.
    static_assert(DWLP_MSGRESULT == 0 && DWLP_DLGPROC == 8 && DWLP_USER == 16 && DLGWINDOWEXTRA == 30);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ExtraBytesProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    // Room for the one pointer-sized class long written at offset 0 further down.
    wc.cbClsExtra = 8;
    wc.lpszClassName = u"extraBytesTest";
    ASSERT_NE(RegisterClassW(&wc), 0);
    // Two windows of one class let the test tell per-window bytes from class bytes.
    HWND a = Keep(CreateWindowExW(0, u"extraBytesTest", u"", WS_POPUP, 0, 60, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr));
    HWND b = Keep(CreateWindowExW(0, u"extraBytesTest", u"", WS_POPUP, 0, 60, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr));
    // The edge rows work from 30 bytes. A long at 26 ends exactly at 30 and is valid. A long at 27
    // would end at 31. A pointer at 23 would also end at 31. Both go past the end, and -100 is a
    // negative index with no defined meaning.
    const LongRow rows[] = {
        {"message result", DWLP_MSGRESULT, true, true},
        {"dialog procedure", DWLP_DLGPROC, true, true},
        {"user data", DWLP_USER, true, true},
        {"last whole long", DLGWINDOWEXTRA - 4, false, true},
        {"long past the end", DLGWINDOWEXTRA - 3, false, false},
        {"pointer past the end", DLGWINDOWEXTRA - 7, true, false},
        {"unknown negative index", -100, false, false},
    };
    for (const LongRow& row : rows) {
        // The pointer value needs more than 32 bits, so a store that truncated would show up as a
        // mismatch. Long rows use a 32-bit pattern.
        const LONG_PTR value = row.pointerSized ? static_cast<LONG_PTR>(0x1234567890ABCLL) : 0x5A5A5A5A;
        // Clears the error first, so the check that follows sees only what this read reported.
        SetLastError(0);
        const LONG_PTR before = row.pointerSized ? GetWindowLongPtrW(a, row.offset) : GetWindowLongW(a, row.offset);
        // Every row expects 0. Valid offsets hold zeroed bytes, and invalid ones return 0 together
        // with the error.
        EXPECT_EQ(before, 0) << row.name << ": extra bytes start as zero";
        EXPECT_EQ(GetLastError(), row.valid ? 0u : static_cast<DWORD>(ERROR_INVALID_INDEX)) << row.name;
        if (row.pointerSized)
            SetWindowLongPtrW(a, row.offset, value);
        else
            SetWindowLongW(a, row.offset, static_cast<LONG>(value));
        const LONG_PTR after = row.pointerSized ? GetWindowLongPtrW(a, row.offset) : GetWindowLongW(a, row.offset);
        // Invalid rows expect 0 again, because the failed write left nothing behind and the read
        // still fails.
        EXPECT_EQ(after, row.valid ? value : 0) << row.name;
        // Checked on every pass, including after a's user-data slot has been written: b's slot
        // stays 0.
        EXPECT_EQ(GetWindowLongPtrW(b, DWLP_USER), 0) << row.name << ": each window has bytes of its own";
    }
    // Written through a and read through b. The shared value shows the class bytes belong to the
    // class.
    SetClassLongPtrW(a, 0, 77);
    EXPECT_EQ(GetClassLongPtrW(b, 0), 77u) << "class bytes are shared by the class's windows";
    WCHAR name[8];
    // A buffer of 8 holds 7 characters plus the terminator. The 14-character class name comes back
    // cut to 7, and the count leaves out the terminator.
    EXPECT_EQ(GetClassNameW(a, name, 8), 7);
    EXPECT_EQ(std::u16string(name), u"extraBy");
}

TEST_F(WindowManagerTest, ChildrenStandInCreationOrderAndOwnersAreTopLevel)
{
    // Children are created first, second, third. Each new child goes after the earlier ones, so
    // GW_CHILD gives the one created first.
    HWND top = Keep(CreateLogWindow(0, 60, 200, 200));
    HWND first = Child(top, 0, 0, 10, 10);
    HWND second = Child(top, 20, 0, 10, 10);
    HWND third = Child(top, 40, 0, 10, 10);
    HWND inner = Child(second, 0, 0, 5, 5);
    // The popup is created with a child as its parent. The rows expect its owner to be top, the
    // top-level window above that child.
    HWND popup = Keep(CreateLogWindowEx(WS_POPUP, inner, 10, 70, 30, 30));
    HWND other = Keep(CreateLogWindow(100, 60, 20, 20));
    struct Row {
        const char* name;
        HWND answer, expected;
    };
    // All the calls are evaluated when the array is built, so every row sees the order from
    // creation, before any z-order change. A popup has no GA_PARENT, it is its own GA_ROOT, and
    // GA_ROOTOWNER follows its owner to top.
    const Row rows[] = {
        {"first child", GetWindow(top, GW_CHILD), first},
        {"next", GetWindow(first, GW_HWNDNEXT), second},
        {"next of the last", GetWindow(third, GW_HWNDNEXT), nullptr},
        {"previous", GetWindow(third, GW_HWNDPREV), second},
        {"previous of the first", GetWindow(first, GW_HWNDPREV), nullptr},
        {"first sibling", GetWindow(third, GW_HWNDFIRST), first},
        {"last sibling", GetWindow(first, GW_HWNDLAST), third},
        {"no child", GetWindow(third, GW_CHILD), nullptr},
        {"owner of a popup made over a child", GetWindow(popup, GW_OWNER), top},
        {"a child has no owner", GetWindow(first, GW_OWNER), nullptr},
        {"parent of a child", GetParent(inner), second},
        {"parent of a popup is its owner", GetParent(popup), top},
        {"parent of an unowned window", GetParent(other), nullptr},
        {"ancestor: parent", GetAncestor(inner, GA_PARENT), second},
        {"ancestor: parent of a popup", GetAncestor(popup, GA_PARENT), nullptr},
        {"ancestor: root", GetAncestor(inner, GA_ROOT), top},
        {"ancestor: root of a popup", GetAncestor(popup, GA_ROOT), popup},
        {"ancestor: root owner of a popup", GetAncestor(popup, GA_ROOTOWNER), top},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.answer, row.expected) << row.name;
    // IsChild follows the parent chain to any depth. It is false for a window and itself, and for
    // an owned popup.
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_TRUE(IsChild(second, inner));
    EXPECT_FALSE(IsChild(first, inner));
    EXPECT_FALSE(IsChild(top, popup)) << "an owned popup is no child";
    EXPECT_FALSE(IsChild(top, top));

    // HWND_TOP puts third at the head of top's children: third, first, second.
    SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), third);
    // Inserting third after second restores the order first, second, third.
    SetWindowPos(third, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
    // HWND_BOTTOM sends first to the end: second, third, first.
    SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), first);
}

// Overlapping siblings: the pen goes to the higher one in z-order.
TEST_F(WindowManagerTest, ThePenGoesToTheHighestChildAndPassesOverDisabledOnes)
{
    // The tap at (60,70) lands at client (60,10) of top. That point lies in both children: lower
    // spans x 0 to 99 and upper spans 50 to 149. In upper the point is (10,10), and in lower or
    // top it is (60,10).
    HWND top = Keep(CreateLogWindow(0, 60, 200, 200));
    HWND lower = Child(top, 0, 0, 100, 100);
    HWND upper = Child(top, 50, 0, 100, 100);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    struct Row {
        const char* name;
        std::function<void()> change;
        HWND expected;  // null: nobody hears the pen
        // The client coordinates the receiving window should see.
        LPARAM where;
    };
    const Row rows[] = {
        {"overlap: the upper sibling", [] {}, upper, MAKELPARAM(10, 10)},
        {"the upper one disabled: the lower one", [&] { EnableWindow(upper, FALSE); }, lower, MAKELPARAM(60, 10)},
        {"both disabled: the parent", [&] { EnableWindow(lower, FALSE); }, top, MAKELPARAM(60, 10)},
        {"the parent disabled: nobody", [&] { EnableWindow(top, FALSE); }, nullptr, 0},
    };
    // Each row's change adds to the windows disabled by earlier rows, so the rows must run in this
    // order.
    for (const Row& row : rows) {
        row.change();
        Settle();
        Tap(60, 70);
        auto log = Settle();
        // Only button-down messages are compared. The lift and any activation traffic are dropped.
        std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_LBUTTONDOWN; });
        if (row.expected)
            EXPECT_TRUE(SameMessages({{row.expected, WM_LBUTTONDOWN, true, MK_LBUTTON, row.where}}, log)) << row.name;
        else
            EXPECT_TRUE(SameMessages({}, log)) << row.name;
    }
}

// The rows share one pair of windows and run in order, each starting from the state the previous
// one left behind.
TEST_F(WindowManagerTest, EnablingSendsWmEnableOnlyOnAChangeAndDisablingTakesTheFocus)
{
    HWND top = Keep(CreateLogWindow(0, 60, 200, 200));
    HWND child = Child(top, 0, 0, 50, 50);
    Settle();
    // The child must hold the focus, so that disabling it has a focus to take.
    SetFocus(child);
    Settle();
    struct Row {
        const char* name;
        HWND window;
        BOOL enable;
        BOOL answer;  // whether it was disabled before
        std::vector<LoggedMessage> expected;
    };
    // Disabling the focus window sends WM_KILLFOCUS before WM_ENABLE. Repeating a call sends
    // nothing. The focus is gone after the first row and nothing gives it back, so the parent rows
    // expect only WM_ENABLE.
    const std::vector<Row> rows = {
        {"disabling the focus window", child, FALSE, FALSE,
         {{child, WM_KILLFOCUS, false, 0, 0}, {child, WM_ENABLE, false, FALSE, 0}}},
        {"disabling it again", child, FALSE, TRUE, {}},
        {"enabling", child, TRUE, TRUE, {{child, WM_ENABLE, false, TRUE, 0}}},
        {"enabling again", child, TRUE, FALSE, {}},
        {"disabling the parent of the focus window", top, FALSE, FALSE, {{top, WM_ENABLE, false, FALSE, 0}}},
        {"enabling the parent", top, TRUE, TRUE, {{top, WM_ENABLE, false, TRUE, 0}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EnableWindow(row.window, row.enable), row.answer) << row.name;
        EXPECT_TRUE(SameMessages(row.expected, Settle())) << row.name;
        // The enabled state is checked twice: through IsWindowEnabled and through the WS_DISABLED
        // bit in the style.
        EXPECT_EQ(IsWindowEnabled(row.window), row.enable) << row.name;
        EXPECT_EQ((GetWindowLongW(row.window, GWL_STYLE) & WS_DISABLED) != 0, !row.enable) << row.name;
    }
    // Enabling the child again did not give it back the focus.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowManagerTest, KeysReachNoWindowInsideADisabledOne)
{
    HWND top = Keep(CreateLogWindow(0, 60, 200, 200));
    HWND child = Child(top, 0, 0, 50, 50);
    Settle();
    SetFocus(child);
    Settle();
    CeInjectKey(VK_SPACE, TRUE);
    // A key press on the focused child is logged as WM_KEYDOWN and then the translated WM_CHAR,
    // each with a repeat count of 1.
    EXPECT_TRUE(SameMessages({{child, WM_KEYDOWN, true, VK_SPACE, 1}, {child, WM_CHAR, true, VK_SPACE, 1}}, Settle()));
    EnableWindow(top, FALSE);
    Settle();
    // With top disabled, neither the lift nor a new press produces any message.
    CeInjectKey(VK_SPACE, FALSE);
    CeInjectKey(VK_SPACE, TRUE);
    EXPECT_TRUE(SameMessages({}, Settle()));
    EnableWindow(top, TRUE);
    CeInjectKey(VK_SPACE, FALSE);
    // After enabling, the next lift reaches top rather than the child that held the focus before
    // top was disabled.
    EXPECT_TRUE(SameMessages({{top, WM_ENABLE, false, TRUE, 0},
                              {top, WM_KEYUP, true, VK_SPACE, static_cast<LPARAM>(0xC0000001u)}},
                             Settle()));
}

TEST_F(WindowManagerTest, StyleChangesAreAnnouncedAndMayBeAmended)
{
    // kBase shows the window starts without WS_VISIBLE.
    HWND a = Keep(CreateLogWindow(0, 60, 50, 50, 0, false));
    Settle();
    constexpr DWORD kBase = WS_POPUP;
    constexpr DWORD kAsked = WS_POPUP | WS_TABSTOP | WS_BORDER;
    constexpr DWORD kAmended = WS_POPUP | WS_TABSTOP;  // the procedure drops WS_BORDER
    // Runs on each logged message. It removes WS_BORDER from the requested style in place and
    // returns no result of its own.
    MessageLog::Instance().reaction = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_STYLECHANGING && static_cast<int>(wParam) == GWL_STYLE)
            reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew &= ~WS_BORDER;
        return std::nullopt;
    };
    // SetWindowLongW returns the previous style, not the requested or the stored one.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(a, GWL_STYLE, static_cast<LONG>(kAsked))), kBase);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(a, GWL_STYLE)), kAmended);
    SetWindowLongW(a, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    const WPARAM style = static_cast<WPARAM>(GWL_STYLE);
    const WPARAM exStyle = static_cast<WPARAM>(GWL_EXSTYLE);
    // The log records the requested style on WM_STYLECHANGING and the amended style on
    // WM_STYLECHANGED. The extended style has no amendment, so it shows the same value twice.
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_STYLECHANGING, false, style, static_cast<LPARAM>(kAsked)},
            {a, WM_STYLECHANGED, false, style, static_cast<LPARAM>(kAmended)},
            {a, WM_STYLECHANGING, false, exStyle, WS_EX_CLIENTEDGE},
            {a, WM_STYLECHANGED, false, exStyle, WS_EX_CLIENTEDGE},
        },
        Settle()));
    // Longs other than the two style indices change without any style message.
    SetWindowLongW(a, GWL_USERDATA, 5);
    EXPECT_TRUE(SameMessages({}, Settle())) << "other longs change silently";
}

TEST_F(WindowManagerTest, CreationSendsSizeThenMoveBeforeShowing)
{
    HWND top = Keep(CreateLogWindowEx(WS_POPUP | WS_VISIBLE, nullptr, 10, 60, 100, 80));
    HWND child = Child(top, 5, 7, 30, 20);
    // The placement flags of the show that follows creation.
    constexpr LPARAM kShow = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW;
    // Each window sends WM_SIZE with its width and height, then WM_MOVE with its position, before
    // the show. The child's position (5,7) is relative to its parent's client area. The parent
    // finishes its whole sequence before the child's creation begins.
    EXPECT_TRUE(SameMessages(
        {
            {top, WM_CREATE, false, 0, 0},
            {top, WM_SIZE, false, SIZE_RESTORED, MAKELPARAM(100, 80)},
            {top, WM_MOVE, false, 0, MAKELPARAM(10, 60)},
            {top, WM_SHOWWINDOW, false, TRUE, 0},
            {top, WM_WINDOWPOSCHANGING, false, 0, kShow},
            {top, WM_WINDOWPOSCHANGED, false, 0, kShow},
            {child, WM_CREATE, false, 0, 0},
            {child, WM_SIZE, false, SIZE_RESTORED, MAKELPARAM(30, 20)},
            {child, WM_MOVE, false, 0, MAKELPARAM(5, 7)},
            {child, WM_SHOWWINDOW, false, TRUE, 0},
            {child, WM_WINDOWPOSCHANGING, false, 0, kShow},
            {child, WM_WINDOWPOSCHANGED, false, 0, kShow},
        },
        Without(Settle(), {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS})));
}

// The owned popups go first, each wholly; then the owner hears WM_DESTROY
// before its children.
TEST_F(WindowManagerTest, DestroyingAnOwnerDestroysItsPopupsFirst)
{
    // None of these windows goes to Keep. The single DestroyWindow must remove all five, as the
    // IsWindow loop checks.
    HWND owner = CreateLogWindow(0, 60, 100, 100);
    HWND child = Child(owner, 0, 0, 10, 10);
    HWND popup = CreateLogWindowEx(WS_POPUP | WS_VISIBLE, owner, 20, 80, 50, 50);
    HWND popupChild = Child(popup, 0, 0, 10, 10);
    // Hidden and owned by popup, so the owner has a second level of owned popups.
    HWND grandPopup = CreateLogWindowEx(WS_POPUP, popup, 30, 90, 20, 20);
    Settle();
    ASSERT_EQ(GetWindow(grandPopup, GW_OWNER), popup);
    DestroyWindow(owner);
    // The argument to Settle selects WM_DESTROY, so only those entries are compared. Owned popups
    // go deepest first, then popup's own child, then the owner and finally its child.
    EXPECT_TRUE(SameMessages(
        {
            {grandPopup, WM_DESTROY, false, 0, 0},
            {popup, WM_DESTROY, false, 0, 0},
            {popupChild, WM_DESTROY, false, 0, 0},
            {owner, WM_DESTROY, false, 0, 0},
            {child, WM_DESTROY, false, 0, 0},
        },
        Settle(WM_DESTROY)));
    for (HWND gone : {owner, child, popup, popupChild, grandPopup})
        EXPECT_FALSE(IsWindow(gone));
}

TEST_F(WindowManagerTest, HidingTheFocusChildHandsTheFocusToItsParent)
{
    HWND top = Keep(CreateLogWindow(0, 60, 100, 100));
    HWND child = Child(top, 0, 0, 50, 50);
    HWND inner = Child(child, 0, 0, 20, 20);
    Settle();
    SetFocus(inner);
    Settle();
    ShowWindow(child, SW_HIDE);
    // The WM_KILLFOCUS wParam names the new focus and the WM_SETFOCUS wParam names the old one.
    // The focus passes from inner to top, the parent of the hidden window, not to inner's own
    // parent.
    EXPECT_TRUE(SameMessages({{inner, WM_KILLFOCUS, false, reinterpret_cast<WPARAM>(top), 0},
                              {top, WM_SETFOCUS, false, reinterpret_cast<WPARAM>(inner), 0}},
                             Without(Settle(), {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED})));
    EXPECT_EQ(GetFocus(), top);
}

}  // namespace
}  // namespace ce::test
