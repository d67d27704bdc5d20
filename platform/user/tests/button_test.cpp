// The "Button" and "Static" classes: their messages as a table of calls and
// answers, the notifications they send, and how they look.
#include "dialog_fixture.h"

#include "gdi/pixel_format.h"

namespace ce::test {
namespace {

constexpr int kId = 77;

struct Call {
    UINT message;
    WPARAM wParam;
    LRESULT answer;    // what the call answers
    LRESULT check;     // BM_GETCHECK afterwards
    int clicks;        // BN_CLICKED notifications the call caused
};

struct ButtonRow {
    const char* name;
    DWORD style;
    std::vector<Call> calls;
};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        parent_ = CreateLogWindow(0, 60, 200, 200);
        CeWaitIdle();
        MessageLog::Instance().Pump();
        MessageLog::Instance().Take();
        MessageLog::Instance().reaction = [this](HWND w, UINT message, WPARAM wParam,
                                                 LPARAM lParam) -> std::optional<LRESULT> {
            if (w == parent_ && message == WM_COMMAND)
                commands_.push_back({w, message, false, wParam, lParam});
            return std::nullopt;
        };
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }
    HWND Create(LPCWSTR className, DWORD style, LPCWSTR text = u"Label", int id = kId, int y = 10)
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 24, parent_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    int Clicks(int id = kId)
    {
        auto log = std::exchange(commands_, {});
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const LoggedMessage& m) {
            return m.wParam == MAKEWPARAM(id, BN_CLICKED);
        }));
    }
    HWND parent_ = nullptr;
    std::vector<LoggedMessage> commands_;  // WM_COMMAND the parent received
};

TEST_F(ButtonTest, MessagesAsCallsAndAnswers)
{
    const ButtonRow rows[] = {
        {"auto three-state cycles unchecked, checked, indeterminate",
         BS_AUTO3STATE,
         {{BM_CLICK, 0, 0, BST_CHECKED, 1},
          {BM_CLICK, 0, 0, BST_INDETERMINATE, 1},
          {BM_CLICK, 0, 0, BST_UNCHECKED, 1},
          {BM_CLICK, 0, 0, BST_CHECKED, 1}}},
        {"three-state takes indeterminate but never changes itself",
         BS_3STATE,
         {{BM_SETCHECK, BST_INDETERMINATE, 0, BST_INDETERMINATE, 0}, {BM_CLICK, 0, 0, BST_INDETERMINATE, 1}}},
        {"auto check box toggles",
         BS_AUTOCHECKBOX,
         {{BM_CLICK, 0, 0, BST_CHECKED, 1}, {BM_CLICK, 0, 0, BST_UNCHECKED, 1}}},
        {"a two-state box takes indeterminate as checked",
         BS_CHECKBOX,
         {{BM_SETCHECK, BST_INDETERMINATE, 0, BST_CHECKED, 0}, {BM_CLICK, 0, 0, BST_CHECKED, 1}}},
        {"a push button has no check",
         BS_PUSHBUTTON,
         {{BM_SETCHECK, BST_CHECKED, 0, BST_UNCHECKED, 0},
          {BM_SETSTATE, TRUE, 0, BST_UNCHECKED, 0},
          {BM_GETSTATE, 0, BST_PUSHED, BST_UNCHECKED, 0},
          {BM_SETSTATE, FALSE, 0, BST_UNCHECKED, 0},
          {BM_CLICK, 0, 0, BST_UNCHECKED, 1}}},
        {"auto radio checks itself",
         BS_AUTORADIOBUTTON,
         {{BM_CLICK, 0, 0, BST_CHECKED, 1}, {BM_CLICK, 0, 0, BST_CHECKED, 1}}},
        {"a disabled button takes no click",
         BS_AUTOCHECKBOX | WS_DISABLED,
         {{BM_CLICK, 0, 0, BST_UNCHECKED, 0}, {BM_SETCHECK, BST_CHECKED, 0, BST_CHECKED, 0}}},
        {"a group box takes none", BS_GROUPBOX, {{BM_CLICK, 0, 0, BST_UNCHECKED, 0}}},
    };
    for (const ButtonRow& row : rows) {
        HWND button = Create(WC_BUTTON, row.style);
        ASSERT_NE(button, nullptr) << row.name;
        Clicks();
        for (size_t i = 0; i < row.calls.size(); ++i) {
            const Call& call = row.calls[i];
            EXPECT_EQ(SendMessageW(button, call.message, call.wParam, 0), call.answer) << row.name << " call " << i;
            EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), call.check) << row.name << " call " << i;
            EXPECT_EQ(Clicks(), call.clicks) << row.name << " call " << i;
        }
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, StateBitsStyleAndDialogCodes)
{
    HWND button = Create(WC_BUTTON, BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG>(WS_CHILD | WS_VISIBLE))
        << "BM_SETSTYLE changes only the kind";
    SetFocus(button);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), BST_FOCUS);
    SetFocus(parent_);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), 0);
    HWND radio = Create(WC_BUTTON, BS_RADIOBUTTON, u"r", kId + 1, 40);
    EXPECT_EQ(SendMessageW(radio, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(GetWindowLongW(radio, GWL_STYLE) & WS_TABSTOP) << "a checked radio button is its group's tab stop";
    SendMessageW(radio, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_FALSE(GetWindowLongW(radio, GWL_STYLE) & WS_TABSTOP);
    HWND group = Create(WC_BUTTON, BS_GROUPBOX, u"g", kId + 2, 70);
    EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonTest, AutoRadioClearsTheOthersOfItsGroup)
{
    HWND one = Create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, u"1", 1, 0);
    HWND two = Create(WC_BUTTON, BS_AUTORADIOBUTTON, u"2", 2, 30);
    HWND other = Create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, u"3", 3, 60);
    SendMessageW(one, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(two, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(one, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group stays as it was";
}

TEST_F(ButtonTest, APenTapClicksOnlyWhenLiftedOverTheButton)
{
    HWND box = Create(WC_BUTTON, BS_AUTOCHECKBOX);
    RECT r;
    GetWindowRect(box, &r);
    CeInjectPen(r.left + 5, r.top + 5, TRUE);
    CeInjectPen(r.left + 5, r.top + 5, FALSE);
    MessageLog::Instance().Pump();
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(GetFocus(), box);
    CeInjectPen(r.left + 5, r.top + 5, TRUE);
    CeInjectPen(r.right + 30, r.top + 5, FALSE);
    MessageLog::Instance().Pump();
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "lifted off the button";
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, StaticNotifiesOnlyWithSsNotifyAndKeepsItsIcon)
{
    HWND quiet = Create(WC_STATIC, SS_LEFT, u"quiet", 1, 0);
    HWND loud = Create(WC_STATIC, SS_CENTER | SS_NOTIFY, u"loud", 2, 30);
    for (HWND s : {quiet, loud}) {
        RECT r;
        GetWindowRect(s, &r);
        CeInjectPen(r.left + 3, r.top + 3, TRUE);
        CeInjectPen(r.left + 3, r.top + 3, FALSE);
    }
    MessageLog::Instance().Pump();
    EXPECT_TRUE(SameMessages({{parent_, WM_COMMAND, false, MAKEWPARAM(2, STN_CLICKED), reinterpret_cast<LPARAM>(loud)}},
                             std::exchange(commands_, {})));
    EXPECT_EQ(SendMessageW(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    HWND icon = Create(WC_STATIC, SS_ICON, u"", 3, 60);
    HICON first = reinterpret_cast<HICON>(0x1234);
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(first), 0), 0);
    EXPECT_EQ(SendMessageW(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, 0, 0), reinterpret_cast<LRESULT>(first));
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON)) << "an icon static takes the icon's size";
}

// The device's look: a default push button's two black frames, a check
// box's black frame with a white inside, grey text when disabled.
TEST_F(ButtonTest, PixelsOfButtons)
{
    HWND push = Create(WC_BUTTON, BS_DEFPUSHBUTTON, u"OK", 1, 0);
    HWND check = Create(WC_BUTTON, BS_CHECKBOX, u"", 2, 40);
    UpdateWindow(parent_);
    UpdateWindow(push);
    UpdateWindow(check);
    CeWaitIdle();
    int width = 0, height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    RECT p, c;
    GetWindowRect(push, &p);
    GetWindowRect(check, &c);
    auto at = [&](LONG x, LONG y) { return screen[y * width + x]; };
    const WORD black = ColorToPixel(16, GetSysColor(COLOR_WINDOWFRAME));
    const WORD face = ColorToPixel(16, GetSysColor(COLOR_BTNFACE));
    const WORD white = ColorToPixel(16, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(at(p.left, p.top + 10), black);
    EXPECT_EQ(at(p.left + 1, p.top + 10), black) << "the default button's second frame";
    EXPECT_EQ(at(p.left + 2, p.top + 10), face);
    EXPECT_EQ(at(p.right - 1, p.bottom - 1), black);
    const int box = std::max(1, 12 * std::min(width, height) / 240);
    const LONG top = c.top + (c.bottom - c.top - box) / 2;
    EXPECT_EQ(at(c.left, top + box / 2), black);
    EXPECT_EQ(at(c.left + 2, top + 2), white) << "inside the box";
    EXPECT_EQ(at(c.left + box + 2, top), white) << "the background beside the box";
}

}  // namespace
}  // namespace ce::test
