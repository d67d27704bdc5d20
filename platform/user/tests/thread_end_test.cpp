// The end of a thread that owns windows: the windows go silently, messages
// sent to them are answered at once, and activation moves on.
#include "device_fixture.h"

#include "kernel/wait.h"

#include <atomic>
#include <thread>

namespace ce::test {
namespace {

constexpr UINT kPing = WM_USER + 7;

class ThreadEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
    }
    void TearDown() override
    {
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }
    static void WaitUntilBlocked(size_t threads)
    {
        while (BlockedThreadCount() < threads)
            std::this_thread::yield();
    }
};

struct SendResult {
    LRESULT result = -1;
    DWORD error = 0;
};

SendResult SendAndNote(HWND window)
{
    SetLastError(ERROR_SUCCESS);
    SendResult r;
    r.result = SendMessageW(window, kPing, 0, 0);
    r.error = GetLastError();
    return r;
}

TEST_F(ThreadEndTest, AnEndedThreadsWindowsAreGoneWithoutWmDestroy)
{
    HWND window = nullptr;
    std::thread([&] { window = CreateLogWindow(0, 60, 40, 40, 0, false); }).join();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindow(window));
    SendResult r = SendAndNote(window);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    auto log = MessageLog::Instance().Take();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& m) { return m.message == WM_DESTROY; }))
        << "nothing runs on a thread that has gone:\n"
        << Describe(log);
    CeWaitIdle();
    EXPECT_EQ(FindWindowW(MessageLog::kClass, nullptr), nullptr) << "the device forgot it too";
}

// The receiver waits where it handles no sent message, then ends: the
// sender blocked on it must return.
TEST_F(ThreadEndTest, ASendPendingWhenItsThreadEndsReturnsZero)
{
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> window{nullptr};
    std::thread receiver([&] {
        window = CreateLogWindow(0, 60, 40, 40, 0, false);
        WaitForSingleObject(release, INFINITE);
    });
    while (!window.load())
        std::this_thread::yield();
    WaitUntilBlocked(1);
    SendResult r;
    std::thread sender([&] { r = SendAndNote(window.load()); });
    WaitUntilBlocked(2);
    SetEvent(release);
    receiver.join();
    sender.join();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostThreadMessageW(GetWindowThreadProcessId(window.load(), nullptr), kPing, 0, 0));
    CloseHandle(release);
}

DWORD WINAPI ShowOneWindow(LPVOID out)
{
    *static_cast<HWND*>(out) = CreateLogWindow(50, 60, 40, 40);
    return 0;
}

// A thread the platform started has its windows removed before its handle
// is signalled; activation returns to the window it took it from.
TEST_F(ThreadEndTest, ActivationReturnsWhenTheActiveWindowsThreadEnds)
{
    HWND a = CreateLogWindow(0, 60, 40, 40);
    CeWaitIdle();
    MessageLog::Instance().Pump();
    MessageLog::Instance().Take();
    ASSERT_EQ(GetForegroundWindow(), a);
    HWND b = nullptr;
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, ShowOneWindow, &b, 0, &threadId);
    // The focus moves from a to b: the thread sends to this one meanwhile.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        MessageLog::Instance().Pump();
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(GetForegroundWindow(), a);
    MessageLog::Instance().Pump();
    auto log = MessageLog::Instance().Take();
    std::erase_if(log, [&](const LoggedMessage& m) { return m.window != a || m.message == WM_KILLFOCUS; });
    EXPECT_TRUE(SameMessages(
        {
            {a, WM_NCACTIVATE, false, FALSE, 0},
            {a, WM_ACTIVATE, false, WA_INACTIVE, reinterpret_cast<LPARAM>(b)},
            {a, WM_ACTIVATEAPP, false, FALSE, static_cast<LPARAM>(threadId)},
            {a, WM_ACTIVATEAPP, false, TRUE, static_cast<LPARAM>(threadId)},
            {a, WM_NCACTIVATE, false, TRUE, 0},
            {a, WM_ACTIVATE, false, WA_ACTIVE, 0},
            {a, WM_SETFOCUS, false, 0, 0},
        },
        log));
    CloseHandle(thread);
    DestroyWindow(a);
}

}  // namespace
}  // namespace ce::test
