// Full-screen dialogs of the pocket shell: where SHInitDialog puts a dialog
// for each of its flags, before and after the screen turns; the taskbar's
// title and ok button, and what a tap on it or the action key sends.
#include "taskbar_probe.h"
#include "user/tests/device_fixture.h"
#include "user/tests/dialog_template_writer.h"

#include <ce/shell.h>

#include <map>
#include <string>

namespace ce::test {
namespace {

using cedev::ShellPainter;

// What each dialog heard of IDOK, and where it stood before SHInitDialog.
std::map<HWND, int> g_oks;
// Filled in WM_INITDIALOG before SHInitDialog runs, so it holds where the template alone put the
// dialog; Area gives it back for flags that do not size the dialog.
RECT g_before;

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        GetWindowRect(dialog, &g_before);
        // lParam carries the flags that Open passed through CreateDialogIndirectParamW, so each
        // dialog asks SHInitDialog for just the flags of its own case.
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, static_cast<DWORD>(lParam)};
        EXPECT_TRUE(SHInitDialog(&info));
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // Counted per dialog handle, so a test can tell which of two open dialogs got IDOK and how
        // many times.
        ++g_oks[dialog];
        return TRUE;
    }
    return FALSE;
}

void Pump()
{
    CeWaitIdle();
    MSG msg;
    // Keyboard messages are offered to the foreground dialog first, so dialog keys are handled the
    // way a dialog loop would handle them.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(GetForegroundWindow(), &msg))
            DispatchMessageW(&msg);
    CeWaitIdle();
}

RECT OkButton() { return TaskbarOkButton(); }

// An empty rectangle from TaskbarOkButton is taken to mean the taskbar shows no ok button.
bool NoOkButton()
{
    const RECT ok = TaskbarOkButton();
    return IsRectEmpty(&ok);
}

void Tap(const RECT& r)
{
    TapScreen(r);
    Pump();
}

class FullScreenDialogTest : public WindowTest {
protected:
    void TearDown() override
    {
        g_oks.clear();
        WindowTest::TearDown();
    }
    HWND Open(DWORD flags, const std::u16string& title = u"Full")
    {
        TemplateWriter dialog;
        // The template sets its own position and size, which the unsized cases expect the dialog
        // to keep.
        dialog.Header(DS_SETFONT | WS_POPUP | WS_VISIBLE, 0, 10, 20, 100, 80, title);
        HWND made = CreateDialogIndirectParamW(nullptr, dialog.Template(), nullptr, DialogProcedure,
                                               static_cast<LPARAM>(flags));
        EXPECT_NE(made, nullptr);
        // Made foreground so the shell treats this dialog as the active window whose title and ok
        // button the taskbar shows.
        SetForegroundWindow(made);
        Pump();
        // Keep hands the dialog to the fixture; tests that destroy a dialog themselves clear
        // windows_ afterwards so it is not destroyed a second time.
        return Keep(made);
    }
    // The place each sizing flag gives on a screen of this size.
    static RECT Area(DWORD flags, int width, int height, const RECT& unsized)
    {
        // The taskbar takes the top of the screen, so every sized dialog starts just below it.
        const int top = cedev::TaskbarHeight(width, height);
        // Tested first, so this flag wins even when it is combined with the sizing flags; the
        // dialog then reaches the screen's bottom.
        if (flags & SHIDIF_FULLSCREENNOMENUBAR)
            return {0, top, width, height};
        if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN))
            return {0, top, width, height - cedev::SoftKeyBandHeight(width, height)};
        // Any other flags, such as the done button alone or none, leave the dialog where its
        // template put it.
        return unsized;
    }
};

::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual)
{
    if (EqualRect(&expected, &actual))
        return ::testing::AssertionSuccess();
    auto text = [](const RECT& r) {
        return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + "}";
    };
    return ::testing::AssertionFailure() << "expected " << text(expected) << ", got " << text(actual);
}

TEST_F(FullScreenDialogTest, EachSizingFlagPlacesTheDialogAndTheDialogFollowsTheScreenAsItTurns)
{
    constexpr int kWidth = InProcessDevice::kWidth, kHeight = InProcessDevice::kHeight;
    const struct {
        const char* name;
        DWORD flags;
    } cases[] = {
        {"SIZEDLG", SHIDIF_SIZEDLG},
        {"SIZEDLGFULLSCREEN", SHIDIF_SIZEDLGFULLSCREEN},
        {"FULLSCREENNOMENUBAR", SHIDIF_FULLSCREENNOMENUBAR},
        {"DONEBUTTON | SIZEDLGFULLSCREEN | SIPDOWN (13)", 13},
        {"DONEBUTTON alone", SHIDIF_DONEBUTTON},
        {"no flags", 0},
    };
    for (const auto& c : cases) {
        HWND dialog = Open(c.flags);
        // Copied at once, because g_before is overwritten by the next dialog that is initialised.
        const RECT unsized = g_before;
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_TRUE(SameRect(Area(c.flags, kWidth, kHeight, unsized), r)) << c.name << " at 0 degrees";
        ASSERT_TRUE(CeSetOrientation(90));
        Pump();
        GetWindowRect(dialog, &r);
        // Width and height are passed swapped, because a 90-degree turn swaps the screen's sides;
        // unsized dialogs are expected to stay where they were.
        EXPECT_TRUE(SameRect(Area(c.flags, kHeight, kWidth, unsized), r)) << c.name << " at 90 degrees";
        ASSERT_TRUE(CeSetOrientation(0));
        Pump();
        GetWindowRect(dialog, &r);
        EXPECT_TRUE(SameRect(Area(c.flags, kWidth, kHeight, unsized), r)) << c.name << " turned back";
        DestroyWindow(dialog);
        windows_.clear();
        Pump();
    }
}

TEST_F(FullScreenDialogTest, TheEmptyMenuFlagGivesTheDialogAnEmptySoftKeyBar)
{
    HWND dialog = Open(SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU);
    // The soft-key bar is found by its window class name; it must be owned by the dialog and reach
    // the screen's bottom.
    HWND bar = FindWindowW(u"menu_worker", nullptr);
    ASSERT_NE(bar, nullptr);
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.bottom, InProcessDevice::kHeight);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), dialog);
}

// The tap reaches the dialog that asked, once, and only while it shows the
// button; a dialog that did not ask shows none.
TEST_F(FullScreenDialogTest, ATapOnTheTaskbarsOkSendsIdokOnceToTheActiveDialogThatAskedForIt)
{
    HWND plain = Open(SHIDIF_SIZEDLGFULLSCREEN, u"Plain");
    EXPECT_TRUE(NoOkButton()) << "no ok button for a dialog that did not ask";
    // Opened second, so this dialog is foreground and becomes the active dialog.
    HWND asking = Open(SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON, u"Asking");
    const RECT ok = OkButton();
    ASSERT_FALSE(IsRectEmpty(&ok));
    Tap(ok);
    EXPECT_EQ(g_oks[asking], 1);
    EXPECT_EQ(g_oks[plain], 0);
    EXPECT_EQ(GetForegroundWindow(), asking) << "the tap keeps the dialog active";

    SetForegroundWindow(plain);
    Pump();
    EXPECT_TRUE(NoOkButton()) << "the button goes with activation";
    // The rectangle saved earlier is tapped again; with the button gone, no IDOK may reach either
    // dialog.
    Tap(ok);
    EXPECT_EQ(g_oks[asking], 1);
    EXPECT_EQ(g_oks[plain], 0);

    SetForegroundWindow(asking);
    EXPECT_TRUE(SHDoneButton(asking, SHDB_HIDE));
    Pump();
    EXPECT_TRUE(NoOkButton()) << "hidden by SHDoneButton";
    Tap(ok);
    EXPECT_EQ(g_oks[asking], 1);
    // Hiding through SHDoneButton also clears the caption-ok extended style on the window.
    EXPECT_FALSE(GetWindowLongW(asking, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
}

// The taskbar names the active window at its left, in the room the clock
// leaves: a title too long for it is cut, never drawn over the clock; a
// character the font lacks shows as a box.
TEST_F(FullScreenDialogTest, TheTaskbarShowsTheActiveWindowsTitleAtItsLeft)
{
    // An untitled dialog lets the clock be found on its own, to the left of the ok button, before
    // any title is drawn.
    Open(SHIDIF_DONEBUTTON, u"");
    const RECT ok = OkButton();
    const RECT clock = TaskbarPixels(ShellPainter::kClockColour, 0, ok.left);
    ASSERT_FALSE(IsRectEmpty(&clock));
    const struct {
        const char16_t* title;
        bool fillsTheRoom;
    } cases[] = {{u"Settings", false},
                 {u"A title far too long for any taskbar to show whole", true},
                 {u"\u00c9t\u00e9", false}};
    for (const auto& c : cases) {
        Open(SHIDIF_DONEBUTTON, c.title);
        const RECT title = TaskbarPixels(ShellPainter::kTitleColour, 0, clock.left);
        const RECT right = TaskbarPixels(ShellPainter::kClockColour, clock.left, ok.left);
        // Each code unit is narrowed to char; this is used only to name the case in failure
        // messages.
        const std::string name(c.title, c.title + std::char_traits<char16_t>::length(c.title));
        EXPECT_FALSE(IsRectEmpty(&title)) << name;
        // The clock-coloured pixels between the clock's left edge and the ok button must equal the
        // box found before, so a long title never moves or covers it.
        EXPECT_TRUE(EqualRect(&right, &clock)) << name << ": the clock stands as it was";
        EXPECT_LT(title.right, clock.left) << name;
        // A title fills the room when it ends past half a clock's width to the left of the clock.
        // Example: with the clock from 180 to 220, a title must end after 160; "Settings" must end
        // at 160 or before.
        EXPECT_EQ(title.right > clock.left - (clock.right - clock.left) / 2, c.fillsTheRoom) << name;
        const RECT okNow = OkButton();
        EXPECT_TRUE(EqualRect(&ok, &okNow)) << name;
    }
    // All dialogs are destroyed, so no window is active and the title area must hold no title
    // pixels.
    for (HWND w : windows_)
        DestroyWindow(w);
    windows_.clear();
    Pump();
    const RECT none = TaskbarPixels(ShellPainter::kTitleColour, 0, clock.left);
    EXPECT_TRUE(IsRectEmpty(&none)) << "no title without an active window";
}

// The action key goes to the focused window as any key does; one that
// nothing takes presses the ok button of its top-level window.
TEST_F(FullScreenDialogTest, TheActionKeyNothingTakesPressesTheOkButton)
{
    const struct {
        const char* name;
        bool asked;
    } cases[] = {{"asked", true}, {"not asked", false}};
    for (const auto& c : cases) {
        HWND window = Keep(CreateLogWindow(0, 40, 200, 200));
        SetForegroundWindow(window);
        if (c.asked) {
            EXPECT_TRUE(SHDoneButton(window, SHDB_SHOW));
        }
        Settle();
        // A press and a release of the action key, with no focused control there to take it.
        CeInjectKey(cedev::kActionKey, TRUE);
        CeInjectKey(cedev::kActionKey, FALSE);
        const std::vector<LoggedMessage> commands = Settle(WM_COMMAND);
        std::vector<LoggedMessage> expected;
        if (c.asked)
            expected.push_back({window, WM_COMMAND, true, MAKEWPARAM(IDOK, 0), 0});
        EXPECT_TRUE(SameMessages(expected, commands)) << c.name;
        DestroyWindow(window);
        windows_.clear();
        Settle();
    }
}

TEST_F(FullScreenDialogTest, BadRequestsAreRefused)
{
    EXPECT_FALSE(SHInitDialog(nullptr));
    SHINITDLGINFO none{SHIDIM_FLAGS, nullptr, SHIDIF_SIZEDLGFULLSCREEN};
    EXPECT_FALSE(SHInitDialog(&none));
    EXPECT_FALSE(SHDoneButton(nullptr, SHDB_SHOW));
    HWND dialog = Open(0);
    // A flag that is neither show nor hide is refused.
    EXPECT_FALSE(SHDoneButton(dialog, 0));
    // Cleared first, so the error checked afterwards can only come from SHDoneButton.
    SetLastError(0);
    EXPECT_FALSE(SHDoneButton(dialog, SHDB_SHOWCANCEL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
}  // namespace ce::test
