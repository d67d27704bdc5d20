// Conformance of queues and messages: retrieval order, sends across threads
// (answered inside the message-aware waits, and while the sender itself is
// blocked), timers, posting to a window that is gone.
#include "device_fixture.h"

#include "kernel/wait.h"

#include <atomic>
#include <functional>
#include <thread>

namespace ce::test {
namespace {

constexpr UINT kM1 = WM_USER + 1;
constexpr UINT kM2 = WM_USER + 2;
constexpr UINT kM3 = WM_USER + 3;

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        window_ = CreateLogWindow(0, 100, 50, 50, 0, false);
        ASSERT_NE(window_, nullptr);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Take();
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }
    static void WaitUntilBlocked(size_t threads)
    {
        while (BlockedThreadCount() < threads)
            std::this_thread::yield();
    }
    HWND window_ = nullptr;
};

TEST_F(MessagesTest, SentMessagesComeBeforePostedOnesAndAreNeverReturned)
{
    PostMessageW(window_, kM1, 1, 0);
    std::thread sender([&] { SendMessageW(window_, kM2, 2, 0); });
    WaitUntilBlocked(1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kM1) << "the sent message must be handled inside PeekMessageW, not returned";
    sender.join();
    DispatchMessageW(&msg);
    EXPECT_TRUE(SameMessages({{window_, kM2, false, 2, 0}, {window_, kM1, false, 1, 0}},
                             MessageLog::Instance().Take()));
}

TEST_F(MessagesTest, RetrievalOrderIsPostedInputQuitPaintTimer)
{
    SetTimer(window_, 5, 10, nullptr);
    CeClockAdvance(10);
    InvalidateRect(window_, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessageW(window_, kM3, 0, 0);
    const UINT expected[] = {kM3, WM_QUIT, WM_PAINT, WM_TIMER};
    for (UINT want : expected) {
        MSG msg;
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "missing 0x" << std::hex << want;
        EXPECT_EQ(msg.message, want);
        if (msg.message == WM_PAINT)
            ValidateRect(window_, nullptr);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 3u);
        }
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "left over: 0x" << std::hex << msg.message;
    KillTimer(window_, 5);
}

TEST_F(MessagesTest, GetMessageAnswersZeroForQuitAndQuitCoalesces)
{
    PostQuitMessage(1);
    PostQuitMessage(2);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PeekWithoutRemoveLeavesTheMessage)
{
    PostMessageW(window_, kM1, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kM1);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, CrossThreadSendIsAnsweredWhileTheReceiverWaitsInMsgWait)
{
    MessageLog::Instance().reaction = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kM1)
            return 42;
        return std::nullopt;
    };
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<LRESULT> answer{0};
    std::thread sender([&] { answer = SendMessageW(window_, kM1, 0, 0); });
    DWORD woke = MsgWaitForMultipleObjectsEx(1, &never, INFINITE, QS_SENDMESSAGE, 0);
    EXPECT_EQ(woke, WAIT_OBJECT_0 + 1);
    EXPECT_TRUE(MessageLog::Instance().Take().empty()) << "the wait itself dispatches nothing";
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    sender.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_TRUE(SameMessages({{window_, kM1, false, 0, 0}}, MessageLog::Instance().Take()));
    CloseHandle(never);
}

TEST_F(MessagesTest, WaitForSingleObjectHandlesNoSentMessage)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread sender([&] { SendMessageW(window_, kM1, 0, 0); });
    WaitUntilBlocked(1);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    sender.join();
    EXPECT_EQ(MessageLog::Instance().Take().size(), 1u);
    CloseHandle(event);
}

// The main thread sends to a window of thread B; B's procedure sends back to
// the main thread's window while the main thread is still blocked.
TEST_F(MessagesTest, ABlockedSenderHandlesMessagesSentToIt)
{
    std::atomic<HWND> other{nullptr};
    MessageLog::Instance().reaction = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kM1 && window == other.load())
            return SendMessageW(window_, kM2, 0, 0) + 1;
        if (message == kM2)
            return 10;
        return std::nullopt;
    };
    std::thread worker([&] {
        other = CreateLogWindow(0, 0, 10, 10, 0, false);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(other.load());
    });
    while (!other.load())
        std::this_thread::yield();
    EXPECT_EQ(SendMessageW(other.load(), kM1, 0, 0), 11);
    PostThreadMessageW(GetWindowThreadProcessId(other.load(), nullptr), WM_QUIT, 0, 0);
    worker.join();
    auto log = MessageLog::Instance().Take();
    std::erase_if(log, [](const LoggedMessage& m) { return m.message < WM_USER; });
    EXPECT_TRUE(SameMessages({{other.load(), kM1, false, 0, 0}, {window_, kM2, false, 0, 0}}, log));
}

struct TimerRow {
    const char* name;
    DWORD advance;   // milliseconds before looking
    bool kill;       // KillTimer before looking
    int expected;    // WM_TIMER messages retrieved
};

TEST_F(MessagesTest, TimersCoalesceAndKillTimerDropsAPendingOne)
{
    const TimerRow rows[] = {
        {"not yet due", 49, false, 0},
        {"due once", 50, false, 1},
        {"many periods passed, one message", 175, false, 1},
        {"killed while due", 60, true, 0},
    };
    for (const TimerRow& row : rows) {
        SetTimer(window_, 9, 50, nullptr);
        CeClockAdvance(row.advance);
        if (row.kill)
            KillTimer(window_, 9);
        int count = 0;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            ++count;
        EXPECT_EQ(count, row.expected) << row.name;
        KillTimer(window_, 9);
    }
}

// A look that finds nothing lets later looks skip the kernel lock until
// something comes; whatever comes after it is found by the next look.
struct AfterEmptyLookRow {
    const char* name;
    std::function<void(HWND)> arrive;
    UINT expected;
};

TEST_F(MessagesTest, WhatComesAfterAnEmptyLookIsFoundByTheNext)
{
    const AfterEmptyLookRow rows[] = {
        {"posted by another thread", [](HWND w) { std::thread([w] { PostMessageW(w, kM1, 0, 0); }).join(); }, kM1},
        {"posted by the thread itself", [](HWND w) { PostMessageW(w, kM2, 0, 0); }, kM2},
        {"a timer set and already due",
         [](HWND w) {
             SetTimer(w, 4, 20, nullptr);
             CeClockAdvance(20);
         },
         WM_TIMER},
        {"a running timer falls due", [](HWND) { CeClockAdvance(20); }, WM_TIMER},
        {"a window to paint", [](HWND w) { InvalidateRect(w, nullptr, FALSE); }, WM_PAINT},
        {"a quit", [](HWND) { PostQuitMessage(3); }, WM_QUIT},
    };
    MSG msg;
    for (const AfterEmptyLookRow& row : rows) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        ASSERT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << row.name;
        ASSERT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << row.name;
        row.arrive(window_);
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << row.name;
        EXPECT_EQ(msg.message, row.expected) << row.name;
        DispatchMessageW(&msg);
    }
    KillTimer(window_, 4);
}

TEST_F(MessagesTest, RunUntilIdleSeesEveryPeriodOfATimer)
{
    SetTimer(window_, 3, 50, nullptr);
    CeRunUntilIdle(200);
    KillTimer(window_, 3);
    auto log = MessageLog::Instance().Take();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& m) { return m.message == WM_TIMER; }), 4) << Describe(log);
}

// GetQueueStatus's answer: the kinds waiting in the high word, the kinds that
// arrived since the last look (GetQueueStatus, GetMessageW, PeekMessageW) in
// the low word.
constexpr DWORD QueueStatus(DWORD waiting, DWORD arrived)
{
    return (waiting << 16) | arrived;
}

struct QueueStatusRow {
    const char* name;
    std::function<void(HWND)> before;  // runs after a look at an empty queue
    UINT flags;
    DWORD expected;
};

TEST_F(MessagesTest, QueueStatusTellsWhatArrivedSinceTheLastLookFromWhatWaits)
{
    const auto post = [](HWND w) { PostMessageW(w, kM1, 0, 0); };
    const auto look = [](HWND) { GetQueueStatus(QS_ALLINPUT); };
    const auto timerDue = [](HWND w) {
        SetTimer(w, 7, 10, nullptr);
        CeClockAdvance(10);
    };
    const QueueStatusRow rows[] = {
        {"nothing", [](HWND) {}, QS_ALLINPUT, 0},
        {"posted", post, QS_ALLINPUT, QueueStatus(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"posted, asked again", [&](HWND w) { post(w); look(w); }, QS_ALLINPUT, QueueStatus(QS_POSTMESSAGE, 0)},
        {"posted, peeked without removing",
         [&](HWND w) {
             post(w);
             MSG msg;
             PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
         },
         QS_ALLINPUT, QueueStatus(QS_POSTMESSAGE, 0)},
        {"posted again after a look", [&](HWND w) { post(w); look(w); post(w); }, QS_ALLINPUT,
         QueueStatus(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"a question about timers leaves a post new", [&](HWND w) { post(w); GetQueueStatus(QS_TIMER); },
         QS_ALLINPUT, QueueStatus(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"the flags narrow both words",
         [&](HWND w) { post(w); InvalidateRect(w, nullptr, FALSE); }, QS_PAINT, QueueStatus(QS_PAINT, QS_PAINT)},
        {"quit", [](HWND) { PostQuitMessage(0); }, QS_ALLINPUT, QueueStatus(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"timer one tick early",
         [](HWND w) {
             SetTimer(w, 7, 10, nullptr);
             CeClockAdvance(9);
         },
         QS_ALLINPUT, 0},
        {"timer fell due", timerDue, QS_ALLINPUT, QueueStatus(QS_TIMER, QS_TIMER)},
        {"timer due, asked again", [&](HWND w) { timerDue(w); look(w); }, QS_ALLINPUT, QueueStatus(QS_TIMER, 0)},
        {"timer due again after its message",
         [&](HWND w) {
             timerDue(w);
             MSG msg;
             PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
             CeClockAdvance(10);
         },
         QS_ALLINPUT, QueueStatus(QS_TIMER, QS_TIMER)},
    };
    for (const QueueStatusRow& row : rows) {
        GetQueueStatus(QS_ALLINPUT);
        row.before(window_);
        EXPECT_EQ(GetQueueStatus(row.flags), row.expected)
            << row.name << ": expected 0x" << std::hex << row.expected;
        KillTimer(window_, 7);
        ValidateRect(window_, nullptr);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

TEST_F(MessagesTest, QueueStatusShowsAWaitingSendAsNewOnce)
{
    std::thread sender([&] { SendMessageW(window_, kM2, 0, 0); });
    WaitUntilBlocked(1);
    EXPECT_EQ(GetQueueStatus(QS_SENDMESSAGE), QueueStatus(QS_SENDMESSAGE, QS_SENDMESSAGE));
    EXPECT_EQ(GetQueueStatus(QS_SENDMESSAGE), QueueStatus(QS_SENDMESSAGE, 0));
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    sender.join();
    EXPECT_EQ(GetQueueStatus(QS_SENDMESSAGE), 0u);
}

TEST_F(MessagesTest, PostingToADestroyedWindowFails)
{
    HWND gone = CreateLogWindow(0, 0, 10, 10, 0, false);
    ASSERT_TRUE(DestroyWindow(gone));
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(gone, kM1, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HWND next = CreateLogWindow(0, 0, 10, 10, 0, false);
    EXPECT_NE(next, gone) << "handles are not reused";
    DestroyWindow(next);
}

struct PostRow {
    UINT message;
    bool posted;  // false: refused with ERROR_MESSAGE_SYNC_ONLY
};

// Messages whose parameters reach memory may only be sent, even within the
// poster's own thread; the rest are numbers and post as ever.
TEST_F(MessagesTest, MessagesThatCarryPointersAreNeverPosted)
{
    const PostRow rows[] = {
        {WM_SETTEXT, false},   {WM_GETTEXT, false}, {WM_COPYDATA, false},     {WM_WINDOWPOSCHANGED, false},
        {LB_ADDSTRING, false}, {LB_GETTEXT, false}, {WM_GETTEXTLENGTH, true}, {LB_GETCOUNT, true},
        {kM1, true},
    };
    for (const PostRow& row : rows) {
        SetLastError(0);
        EXPECT_EQ(PostMessageW(window_, row.message, 0, 0) != FALSE, row.posted) << std::hex << row.message;
        EXPECT_EQ(PostThreadMessageW(GetCurrentThreadId(), row.message, 0, 0) != FALSE, row.posted)
            << std::hex << row.message;
        EXPECT_EQ(GetLastError(), row.posted ? 0u : static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << std::hex
                                                                                                  << row.message;
    }
    MessageLog::Instance().Pump();
    MessageLog::Instance().Take();
}

std::atomic<int> g_timerCalls{0};
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_timerCalls;
}
void CALLBACK UnsetTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    g_timerCalls += 100;
}

// A WM_TIMER's lParam is called only when a timer of the thread names it;
// any other number, posted by whoever, is never jumped to.
TEST_F(MessagesTest, DispatchCallsOnlyATimerProcedureOfTheThread)
{
    g_timerCalls = 0;
    ASSERT_NE(SetTimer(window_, 3, 1000, CountingTimerProc), 0u);
    for (LPARAM proc : {reinterpret_cast<LPARAM>(CountingTimerProc), reinterpret_cast<LPARAM>(UnsetTimerProc),
                        static_cast<LPARAM>(0x1234)}) {
        const MSG msg{window_, WM_TIMER, 3, proc, 0, {}};
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(g_timerCalls, 1);
    KillTimer(window_, 3);
}

}  // namespace
}  // namespace ce::test
