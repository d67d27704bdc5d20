/*
 * The tests read what windows heard from a message log. Every window of the registered logging
 * class runs MessageLog::Procedure, which records each followed message under a lock. It then lets
 * an optional reaction answer, or passes the message on to DefWindowProcW. Pump marks what it
 * dispatches as posted through a thread-local pointer. Settle and PaintedPixel wait for the
 * device, pump, and then take the log or read the screen. Logged replaces record pointers with
 * stable values so that rows compare equal from run to run.
 */
#include "device_fixture.h"

#include <algorithm>
#include <sstream>

namespace ce::test {

namespace {

// The message Pump is dispatching on this thread, or null; Procedure compares its window and
// message number to tell a posted message from a sent one.
thread_local const MSG* t_dispatching = nullptr;

// Registering at static initialisation hands the environment to gtest, which runs its SetUp before
// the first test and its TearDown after the last. The variable itself is never read.
[[maybe_unused]] auto* const g_device = ::testing::AddGlobalTestEnvironment(new InProcessDevice);

}  // namespace

// Pointers differ from run to run: a placement is logged by its flags.
LPARAM Logged(UINT message, LPARAM lParam)
{
    // WM_CREATE's lParam is a CREATESTRUCT pointer, so it is logged as 0.
    if (message == WM_CREATE)
        return 0;
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
        return static_cast<LPARAM>(reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
    if (message == WM_STYLECHANGING || message == WM_STYLECHANGED)
        return static_cast<LPARAM>(reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew);
    // DrawnItem puts the item in the high 32 bits, the action from bit 16 and the state below it.
    // Item 2, action 1 and state 0 give 0x200010000.
    if (message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return DrawnItem(draw->itemID, draw->itemAction, draw->itemState);
    }
    if (message == WM_MEASUREITEM)
        return static_cast<LPARAM>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->itemID);
    if (message == WM_DELETEITEM)
        return static_cast<LPARAM>(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
    if (message == WM_NOTIFY)
        return static_cast<LPARAM>(reinterpret_cast<const NMHDR*>(lParam)->code);
    return lParam;
}

bool Followed(UINT message)
{
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_CTLCOLORSTATIC:
    case WM_TIMER:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_NOTIFY:
        return true;
    default:
        // Every message from WM_USER up is followed, so the tests' own messages are logged too.
        return message >= WM_USER;
    }
}

std::string Describe(const std::vector<LoggedMessage>& log)
{
    std::ostringstream out;
    for (const auto& m : log)
        out << "  window " << m.window << " message 0x" << std::hex << m.message << std::dec
            << (m.posted ? " posted" : " sent") << " wParam " << m.wParam << " lParam " << m.lParam << "\n";
    return out.str();
}

::testing::AssertionResult SameMessages(const std::vector<LoggedMessage>& expected,
                                        const std::vector<LoggedMessage>& actual)
{
    // Uses LoggedMessage's defaulted ==, so the window, the message, the posted flag and both
    // parameters must all match, row by row and in order.
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected:\n" << Describe(expected) << "actual:\n" << Describe(actual);
}

MessageLog& MessageLog::Instance()
{
    // A function-local static, built on first use and shared by every logging window.
    static MessageLog log;
    return log;
}

LRESULT CALLBACK MessageLog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog& self = Instance();
    // Logging comes before the reaction, so a message the reaction answers still leaves its row.
    if (Followed(message)) {
        const bool posted = t_dispatching && t_dispatching->hwnd == window && t_dispatching->message == message;
        // The same lock guards Clear and Take.
        std::lock_guard guard(self.lock_);
        self.log_.push_back({window, message, posted, wParam, Logged(message, lParam)});
    }
    if (self.reaction) {
        // A reaction that answers nullopt falls through to DefWindowProcW.
        if (auto result = self.reaction(window, message, wParam, lParam))
            return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MessageLog::Clear()
{
    std::lock_guard guard(lock_);
    log_.clear();
    // Clearing also drops the reaction, so a test's reaction cannot answer messages of the test
    // that follows.
    reaction = nullptr;
}

std::vector<LoggedMessage> MessageLog::Take()
{
    std::lock_guard guard(lock_);
    // Hands over all rows and leaves the log empty in one step under the lock.
    return std::exchange(log_, {});
}

void MessageLog::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        // Set only around DispatchMessageW, so messages sent at other times are logged as sent.
        t_dispatching = &msg;
        DispatchMessageW(&msg);
        t_dispatching = nullptr;
    }
}

void RegisterLogWindowClass()
{
    // The lambda runs once per process; later calls reuse its atom and do not retry the
    // registration.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MessageLog::Procedure;
        wc.lpszClassName = MessageLog::kClass;
        return RegisterClassW(&wc);
    }();
    (void)atom;
}

HWND CreateLogWindow(int x, int y, int width, int height, DWORD exStyle, bool visible)
{
    RegisterLogWindowClass();
    // A top-level popup with no parent or owner.
    return CreateWindowExW(exStyle, MessageLog::kClass, u"", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width,
                           height, nullptr, nullptr, nullptr, nullptr);
}

std::vector<LoggedMessage> Settle(UINT only)
{
    CeWaitIdle();
    MessageLog::Instance().Pump();
    auto log = MessageLog::Instance().Take();
    std::erase_if(log, [&](const LoggedMessage& m) {
        // With only 0, every message but paint and background erasing is kept. Otherwise only
        // `only` is kept; paint and erase rows are dropped in both cases.
        return (only && m.message != only) || m.message == WM_PAINT || m.message == WM_ERASEBKGND;
    });
    return log;
}

uint16_t PaintedPixel(int x, int y)
{
    // Settle dispatches the waiting WM_PAINT messages and throws their log away; the second wait
    // lets what that painting sent reach the screen.
    Settle();
    CeWaitIdle();
    int width = 0;
    const WORD* screen = CeScreenPixels(&width, nullptr);
    // The screen is read row by row with `width` pixels to a row, so the point must lie on the
    // screen.
    return screen[y * width + x];
}

std::vector<LoggedMessage> Without(std::vector<LoggedMessage> log, std::initializer_list<UINT> messages)
{
    // The opposite of Settle's filter: the listed messages are removed and everything else stays.
    std::erase_if(log, [&](const LoggedMessage& m) {
        return std::find(messages.begin(), messages.end(), m.message) != messages.end();
    });
    return log;
}

HWND CreateLogWindowEx(DWORD style, HWND parent, int x, int y, int width, int height, DWORD exStyle, int id)
{
    RegisterLogWindowClass();
    // For a child window the HMENU argument carries the control id, which GetDlgCtrlID later
    // answers.
    return CreateWindowExW(exStyle, MessageLog::kClass, u"", style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

}  // namespace ce::test
