// Replies and events share one socket, which the thread that waits for a
// reply reads itself. While several threads call, events for their windows
// keep coming: every reply must reach the thread that asked, every event the
// thread of its window, in the order the device sent them, and an event read
// by a calling thread must be handled as the reader thread would handle it.
#include "device_fixture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ce::test {
namespace {

constexpr int kCallers = 4;
// Taps, not drags: the queue keeps only the latest of several pen moves.
constexpr int kTaps = 20;          // on each caller's window
constexpr int kBandTop = 80;       // screen pixels, below the taskbar
constexpr int kBandHeight = 50;
constexpr const WCHAR* kCallerClass = u"roundTripCaller";

// What one caller's window saw, on that caller's thread alone.
struct PenRecord {
    std::vector<std::string> messages;
};

std::string Describe(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return "down " + std::to_string(GET_X_LPARAM(lParam));
    default:
        return "up " + std::to_string(GET_X_LPARAM(lParam));
    }
}

LRESULT CALLBACK CallerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        auto* record = reinterpret_cast<PenRecord*>(GetWindowLongPtrW(window, GWL_USERDATA));
        record->messages.push_back(Describe(message, lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterCallerClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = CallerProcedure;
        windowClass.lpszClassName = kCallerClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

// What each window must have seen: tap i at x = i, every one, in order.
std::vector<std::string> ExpectedTaps()
{
    std::vector<std::string> expected;
    for (int tap = 0; tap < kTaps; ++tap) {
        expected.push_back("down " + std::to_string(tap));
        expected.push_back("up " + std::to_string(tap));
    }
    return expected;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// One thread with a window of its own, which asks the device for that
// window by its title over and over (each answer must be its own window)
// and takes its pen messages between calls, until the taps are done.
class Caller {
public:
    explicit Caller(int index) : index_(index), title_(u"caller " + std::u16string(1, u'0' + index)) {}

    void Run(std::atomic<int>& ready, const std::atomic<bool>& tapsDone)
    {
        window_ = CreateWindowExW(WS_EX_TOPMOST, kCallerClass, title_.c_str(), WS_POPUP | WS_VISIBLE, 0,
                                  kBandTop + index_ * kBandHeight, InProcessDevice::kWidth, kBandHeight - 10,
                                  nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&record_));
        ready.fetch_add(1);
        do {
            if (FindWindowW(kCallerClass, title_.c_str()) != window_)
                ++wrongReplies_;
            ++calls_;
            Pump();
        } while (!tapsDone.load());
        Pump();  // the last tap was queued before the injector's call came back
        DestroyWindow(window_);
    }

    HWND Window() const { return window_; }
    int Top() const { return kBandTop + index_ * kBandHeight; }
    const PenRecord& Record() const { return record_; }
    int WrongReplies() const { return wrongReplies_; }
    int Calls() const { return calls_; }

private:
    int index_;
    std::u16string title_;
    HWND window_ = nullptr;
    PenRecord record_;
    int wrongReplies_ = 0;
    int calls_ = 0;
};

TEST(RoundTripTest, RepliesReachTheirCallersAndEventsTheirThreadsInOrderWhileThreadsCall)
{
    RegisterCallerClass();
    std::vector<Caller> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back(i);
    std::atomic<int> ready = 0;
    std::atomic<bool> tapsDone = false;
    std::vector<std::thread> threads;
    for (Caller& caller : callers)
        threads.emplace_back([&] { caller.Run(ready, tapsDone); });
    while (ready.load() < kCallers)
        std::this_thread::yield();
    CeWaitIdle();  // every window shows before the pen goes down on it

    int misrouted = 0;
    for (int tap = 0; tap < kTaps; ++tap)
        for (const Caller& caller : callers) {
            const int y = caller.Top() + 10;
            misrouted += CeInjectPen(tap, y, TRUE) != caller.Window();
            misrouted += CeInjectPen(tap, y, FALSE) != caller.Window();
        }
    tapsDone = true;
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(misrouted, 0);
    for (int i = 0; i < kCallers; ++i) {
        EXPECT_EQ(callers[i].WrongReplies(), 0) << "caller " << i << " of " << callers[i].Calls() << " calls";
        EXPECT_EQ(callers[i].Record().messages, ExpectedTaps()) << "caller " << i;
    }
}

// A thread that turns the screen reads the rotation event itself, before
// its reply; its own window hears of the turn when the thread next takes
// its messages, as from the reader thread, not inside the call.
TEST(RoundTripTest, AnEventReadByACallerReachesTheCallersWindowOnlyThroughItsQueue)
{
    MessageLog::Instance().Clear();
    HWND window = CreateLogWindow(0, 60, 60, 40);
    ASSERT_NE(window, nullptr);
    MessageLog::Instance().Pump();
    bool inCall = false;
    int toldInCall = 0, toldAfter = 0;
    MessageLog::Instance().reaction = [&](HWND to, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (to == window && message == WM_SETTINGCHANGE && wParam == SETTINGCHANGE_RESET)
            ++(inCall ? toldInCall : toldAfter);
        return std::nullopt;
    };
    const DWORD natural = CeGetOrientation();
    inCall = true;
    ASSERT_TRUE(CeSetOrientation(natural == 0 ? 90 : 0));
    inCall = false;
    MessageLog::Instance().Pump();

    EXPECT_EQ(toldInCall, 0);
    EXPECT_EQ(toldAfter, 1);
    MessageLog::Instance().reaction = nullptr;
    ASSERT_TRUE(CeSetOrientation(natural));
    DestroyWindow(window);
    MessageLog::Instance().Pump();
    MessageLog::Instance().Clear();
}

}  // namespace
}  // namespace ce::test
