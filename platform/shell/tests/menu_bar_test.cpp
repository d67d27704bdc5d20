// Soft-key bars on a device: made from a module's menu-bar resource, labelled
// through TB_SETBUTTONINFO, and turning taps and the device's soft keys into
// WM_COMMAND for their owner.
#include "menu_bar_resources.h"
#include "user/tests/device_fixture.h"

#include "protocol/protocol.h"

#include <string>
#include <vector>

namespace ce::test {
namespace {

constexpr const WCHAR* kOwnerClass = u"menuBarOwner";

// What the owner window heard: the commands and the keys that reached it.
struct OwnerLog {
    // Only the low word of wParam, the command id, is kept.
    std::vector<WORD> commands;
    std::vector<WPARAM> keys;
};
OwnerLog g_owner;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_owner.commands.push_back(LOWORD(wParam));
    else if (message == WM_KEYDOWN)
        g_owner.keys.push_back(wParam);
    // Every message, commands included, still goes to DefWindowProcW.
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump()
{
    CeWaitIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    CeWaitIdle();
}

class MenuBarTest : public ::testing::Test {
protected:
    // The band height depends on the screen's shape, so it is worked out from the portrait size
    // used by most of these tests.
    static constexpr int kBand = cedev::SoftKeyBandHeight(InProcessDevice::kWidth, InProcessDevice::kHeight);
    static constexpr int kBandTop = InProcessDevice::kHeight - kBand;

    void SetUp() override
    {
        // The static lambda registers the owner class once per process; later SetUp calls reuse
        // its result.
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = OwnerProcedure;
            wc.lpszClassName = kOwnerClass;
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        owner_ = CreateWindowExW(0, kOwnerClass, u"", WS_POPUP | WS_VISIBLE, 0, 40, InProcessDevice::kWidth, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        SetForegroundWindow(owner_);
        Pump();
        // Reset after the pump, so messages from creating and activating the owner are not
        // counted.
        g_owner = {};
    }
    void TearDown() override
    {
        // Checked first because some tests destroy the owner themselves.
        if (IsWindow(owner_))
            DestroyWindow(owner_);
        Pump();
    }

    static SHMENUBARINFO Info(HWND owner, UINT id, DWORD flags = 0)
    {
        SHMENUBARINFO info{};
        // The record size these tests treat as valid; FailedRequests gives 40 and expects
        // ERROR_INVALID_PARAMETER.
        info.cbSize = 36;
        info.hwndParent = owner;
        info.dwFlags = flags;
        info.nToolBarId = id;
        return info;
    }
    HWND MakeBar(UINT id = IDR_UNLABELLED_BAR)
    {
        SHMENUBARINFO info = Info(owner_, id);
        EXPECT_TRUE(SHCreateMenuBar(&info));
        Pump();
        return info.hwndMB;
    }
    static void SetButton(HWND bar, int command, const WCHAR* text, BYTE state)
    {
        TBBUTTONINFOW info{};
        // TB_SETBUTTONINFO accepts this size; a size of 20 is refused in LabelsAndStates.
        info.cbSize = 32;
        info.dwMask = TBIF_TEXT | TBIF_STATE;
        // text may be null; the "empty labels" row passes null for the right button.
        info.pszText = const_cast<LPWSTR>(text);
        info.fsState = state;
        EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info)));
    }
    static std::u16string Label(HWND bar, int command)
    {
        // Pre-filled, so an empty result shows the bar wrote an empty string rather than leaving
        // the buffer alone.
        WCHAR text[32] = u"unchanged";
        TBBUTTONINFOW info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_TEXT;
        info.pszText = text;
        info.cchText = 32;
        // A negative result means no button has that command.
        if (SendMessageW(bar, TB_GETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info)) < 0)
            return u"(no button)";
        return text;
    }
    // Columns of one half of the band that hold a pixel unlike the bar's
    // background (the first pixel below its top line).
    static int InkedColumns(int half)
    {
        int width = 0;
        const WORD* screen = CeScreenPixels(&width, nullptr);
        // Rows a quarter band in from the top and bottom keep the bar's top line out of the scan.
        const int top = kBandTop + kBand / 4, bottom = InProcessDevice::kHeight - kBand / 4;
        // The background is sampled an eighth of the band below its top and two pixels into the
        // half.
        const WORD background = screen[(kBandTop + kBand / 8) * width + half * width / 2 + 2];
        int inked = 0;
        // Half 0 scans columns 0 to width/2 - 1, half 1 scans width/2 to width - 1.
        for (int x = half * width / 2; x < (half + 1) * width / 2; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (screen[y * width + x] != background) {
                    ++inked;
                    // A column is counted once, at its first pixel unlike the background.
                    break;
                }
            }
        }
        return inked;
    }
    static void Tap(int x, int y)
    {
        CeInjectPen(x, y, TRUE);
        CeInjectPen(x, y, FALSE);
        Pump();
    }
    static void PressKey(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
        Pump();
    }

    HWND owner_ = nullptr;
};

TEST_F(MenuBarTest, BarLiesInTheSoftKeyBandWithTheModulesLabels)
{
    SHMENUBARINFO info = Info(owner_, IDR_LABELLED_BAR);
    // The full structure size is accepted as well as 36.
    info.cbSize = sizeof info;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    ASSERT_NE(bar, nullptr);
    RECT r;
    ASSERT_TRUE(GetWindowRect(bar, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, kBandTop);
    EXPECT_EQ(r.right, InProcessDevice::kWidth);
    EXPECT_EQ(r.bottom, InProcessDevice::kHeight);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetActiveWindow(), owner_) << "the bar never takes activation";
    EXPECT_EQ(Label(bar, 401), u"Save");
    EXPECT_EQ(Label(bar, 402), u"Cancel");
    // 403 is not a command of the labelled bar.
    EXPECT_EQ(Label(bar, 403), u"(no button)");
    HWND unlabelled = MakeBar(IDR_UNLABELLED_BAR);
    // Making a second bar for the same owner destroys the first.
    EXPECT_FALSE(IsWindow(bar)) << "a second bar replaces the first";
    // The unlabelled bar's string ids have no string entries in the module's resources, so its
    // labels come back empty.
    EXPECT_EQ(Label(unlabelled, 401), u"");
    EXPECT_EQ(Label(unlabelled, 402), u"");
}

TEST_F(MenuBarTest, LabelsAndStatesSetThroughTheToolbarShowInTheirHalves)
{
    struct Row {
        const char* name;
        const WCHAR* left;
        BYTE leftState;
        const WCHAR* right;
        BYTE rightState;
        bool leftInked, rightInked;
    };
    const Row rows[] = {
        {"both labelled", u"Menu", TBSTATE_ENABLED, u"Back", TBSTATE_ENABLED, true, true},
        {"left hidden", u"Menu", TBSTATE_HIDDEN, u"Back", TBSTATE_ENABLED, false, true},
        {"right hidden", u"Menu", TBSTATE_ENABLED, u"Back", TBSTATE_HIDDEN, true, false},
        {"empty labels", u"", TBSTATE_ENABLED, nullptr, TBSTATE_ENABLED, false, false},
        {"disabled still drawn", u"Menu", 0, u"Back", 0, true, true},
    };
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetButton(bar, 401, row.left, row.leftState);
        SetButton(bar, 402, row.right, row.rightState);
        Pump();
        EXPECT_EQ(InkedColumns(0) > 0, row.leftInked) << InkedColumns(0) << " inked columns on the left";
        EXPECT_EQ(InkedColumns(1) > 0, row.rightInked) << InkedColumns(1) << " inked columns on the right";
    }
    TBBUTTONINFOW wrongSize{};
    wrongSize.cbSize = 20;
    wrongSize.dwMask = TBIF_STATE;
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFO, 401, reinterpret_cast<LPARAM>(&wrongSize)));
    TBBUTTONINFOW unknown{};
    unknown.cbSize = 32;
    unknown.dwMask = TBIF_STATE;
    // 777 is no command of this bar, so the call is refused.
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFO, 777, reinterpret_cast<LPARAM>(&unknown)));
}

TEST_F(MenuBarTest, TapsAndSoftKeysSendTheButtonsCommandsToTheOwner)
{
    struct Row {
        const char* name;
        BYTE leftState, rightState;
        int tapX;           // -1 for a soft key instead
        UINT key;
        std::vector<WORD> commands;
    };
    const int w = InProcessDevice::kWidth;
    const Row rows[] = {
        {"tap on the left half", TBSTATE_ENABLED, TBSTATE_ENABLED, w / 4, 0, {401}},
        {"tap on the right half", TBSTATE_ENABLED, TBSTATE_ENABLED, 3 * w / 4, 0, {402}},
        {"tap at the left edge", TBSTATE_ENABLED, TBSTATE_ENABLED, 0, 0, {401}},
        {"tap at the right edge", TBSTATE_ENABLED, TBSTATE_ENABLED, w - 1, 0, {402}},
        {"tap on a hidden button", TBSTATE_HIDDEN, TBSTATE_ENABLED, w / 4, 0, {}},
        {"tap on a disabled button", TBSTATE_ENABLED, 0, 3 * w / 4, 0, {}},
        {"soft key 1", TBSTATE_ENABLED, TBSTATE_ENABLED, -1, VK_TSOFT1, {401}},
        {"soft key 2", TBSTATE_ENABLED, TBSTATE_ENABLED, -1, VK_TSOFT2, {402}},
        {"soft key 1 of a hidden button", TBSTATE_HIDDEN, TBSTATE_ENABLED, -1, VK_TSOFT1, {}},
        {"soft key 2 of a disabled button", TBSTATE_ENABLED, 0, -1, VK_TSOFT2, {}},
    };
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetButton(bar, 401, u"Left", row.leftState);
        SetButton(bar, 402, u"Right", row.rightState);
        Pump();
        // Cleared after the labels and states are pumped, so only the tap or key is judged.
        g_owner = {};
        if (row.tapX >= 0)
            Tap(row.tapX, kBandTop + kBand / 2);
        else
            PressKey(row.key);
        EXPECT_EQ(g_owner.commands, row.commands);
        // A soft key must never reach the owner as WM_KEYDOWN, even when its button is hidden or
        // disabled and sends nothing.
        EXPECT_TRUE(g_owner.keys.empty()) << "the bar takes the soft keys";
        EXPECT_EQ(GetActiveWindow(), owner_);
    }
}

TEST_F(MenuBarTest, AHiddenBarLeavesTheSoftKeysToTheFocusWindow)
{
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    SetButton(bar, 401, u"Left", TBSTATE_ENABLED);
    ShowWindow(bar, SW_HIDE);
    Pump();
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(InkedColumns(0), 0);
    // With the bar hidden, the soft key reaches the focused owner as a plain key.
    PressKey(VK_TSOFT1);
    EXPECT_TRUE(g_owner.commands.empty());
    EXPECT_EQ(g_owner.keys, std::vector<WPARAM>{VK_TSOFT1});
    ShowWindow(bar, SW_SHOW);
    Pump();
    // The label set before hiding is drawn again once the bar shows.
    EXPECT_GT(InkedColumns(0), 0);
    EXPECT_EQ(GetActiveWindow(), owner_);
    g_owner = {};
    PressKey(VK_TSOFT1);
    EXPECT_EQ(g_owner.commands, std::vector<WORD>{401});
}

TEST_F(MenuBarTest, TheBarHidesWithItsOwnerAndGoesWithIt)
{
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ShowWindow(owner_, SW_HIDE);
    Pump();
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowWindow(owner_, SW_SHOW);
    // Showing the owner does not bring the bar back, so the test shows it itself.
    ShowWindow(bar, SW_SHOW);
    Pump();
    EXPECT_TRUE(IsWindowVisible(bar));
    DestroyWindow(owner_);
    Pump();
    // Destroying the owner destroys its bar as well.
    EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MenuBarTest, DestroyingTheBarLeavesTheOwnerWorking)
{
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(DestroyWindow(bar));
    EXPECT_FALSE(IsWindow(bar));
    PressKey(VK_TSOFT1);
    // With the bar gone, the soft key reaches the owner as a plain key.
    EXPECT_EQ(g_owner.keys, std::vector<WPARAM>{VK_TSOFT1});
    HWND again = MakeBar();
    ASSERT_NE(again, nullptr);
    g_owner = {};
    // Only the right button is given a label and state before its soft key is pressed.
    SetButton(again, 402, u"Right", TBSTATE_ENABLED);
    PressKey(VK_TSOFT2);
    EXPECT_EQ(g_owner.commands, std::vector<WORD>{402});
}

TEST_F(MenuBarTest, FailedRequestsAnswerFalseAndCreateNothing)
{
    struct Row {
        const char* name;
        DWORD cbSize;
        bool owner;
        UINT id;
        DWORD flags;
        DWORD error;
    };
    const Row rows[] = {
        {"missing resource", 36, true, IDR_MISSING_BAR, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"more buttons claimed than held", 36, true, IDR_CUT_BAR, 0, ERROR_INVALID_DATA},
        {"wrong record size", 40, true, IDR_LABELLED_BAR, 0, ERROR_INVALID_PARAMETER},
        {"no owner", 36, false, IDR_LABELLED_BAR, 0, ERROR_INVALID_WINDOW_HANDLE},
        {"menu handle instead of a resource", 36, true, IDR_LABELLED_BAR, SHCMBF_HMENU, ERROR_NOT_SUPPORTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SHMENUBARINFO info = Info(row.owner ? owner_ : nullptr, row.id, row.flags);
        info.cbSize = row.cbSize;
        // Preset to a non-null value, so the test can see whether SHCreateMenuBar clears it.
        info.hwndMB = reinterpret_cast<HWND>(1);
        SetLastError(0);
        EXPECT_FALSE(SHCreateMenuBar(&info));
        EXPECT_EQ(GetLastError(), row.error);
        // Only a record of the valid size is checked for a cleared handle.
        if (row.cbSize == 36) {
            EXPECT_EQ(info.hwndMB, nullptr);
        }
        // No bar window of the class may be left behind by a failed request.
        EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), nullptr);
    }
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
}

TEST_F(MenuBarTest, EmptyAndHiddenBars)
{
    // The empty-bar flag makes the id of a missing resource harmless; the hidden flag keeps the
    // new bar from showing.
    SHMENUBARINFO info = Info(owner_, IDR_MISSING_BAR, SHCMBF_EMPTYBAR | SHCMBF_HIDDEN);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_FALSE(IsWindowVisible(info.hwndMB));
    EXPECT_EQ(Label(info.hwndMB, 401), u"(no button)");
    ShowWindow(info.hwndMB, SW_SHOW);
    PressKey(VK_TSOFT1);
    // An empty bar has no buttons, so a soft key yields no command.
    EXPECT_TRUE(g_owner.commands.empty());
    DestroyWindow(info.hwndMB);
    // Tool-bar id 0 asks for an empty bar without the flag.
    SHMENUBARINFO zero = Info(owner_, 0);
    ASSERT_TRUE(SHCreateMenuBar(&zero));
    EXPECT_TRUE(IsWindowVisible(zero.hwndMB));
    EXPECT_EQ(Label(zero.hwndMB, 401), u"(no button)");
    PressKey(VK_TSOFT1);
    EXPECT_TRUE(g_owner.commands.empty());
}

TEST_F(MenuBarTest, RotationMovesTheBarToTheNewBottom)
{
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(CeSetOrientation(90));
    Pump();
    RECT r;
    GetWindowRect(bar, &r);
    // After the turn the band is worked out from the swapped sides, and the bar must span the new
    // width and end at the new bottom.
    const int band = cedev::SoftKeyBandHeight(InProcessDevice::kHeight, InProcessDevice::kWidth);
    EXPECT_EQ(r.top, InProcessDevice::kWidth - band);
    EXPECT_EQ(r.right, InProcessDevice::kHeight);
    EXPECT_EQ(r.bottom, InProcessDevice::kWidth);
    ASSERT_TRUE(CeSetOrientation(0));
    Pump();
    GetWindowRect(bar, &r);
    // Turning back returns the bar to the portrait band top.
    EXPECT_EQ(r.top, kBandTop);
}

}  // namespace
}  // namespace ce::test
