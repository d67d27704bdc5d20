#include <ce/cedev.h>
#include <ce/ce.h>

#include "kernel/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Each test runs on the manual clock, so timed waits end exactly when the
// test moves time, never on a real time-out.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override { CeClockSetManual(TRUE); }
    void TearDown() override { CeClockSetManual(FALSE); }
};

// Waits in another thread; the result is read after join().
struct Waiter {
    std::atomic<DWORD> result{0xDEAD};
    std::thread thread;
    Waiter(HANDLE event, DWORD timeout)
        : thread([this, event, timeout] { result = WaitForSingleObject(event, timeout); })
    {
    }
};

void WaitUntilBlocked(size_t threads)
{
    while (ce::BlockedThreadCount() < threads)
        std::this_thread::yield();
}

TEST_F(EventTest, StateTable)
{
    struct Row {
        const char* name;
        BOOL manual;
        BOOL initial;
        DWORD firstWait;
        DWORD secondWait;
    };
    const Row rows[] = {
        {"auto, set", FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {"auto, clear", FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {"manual, set", TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {"manual, clear", TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Row& row : rows) {
        HANDLE event = CreateEventW(nullptr, row.manual, row.initial, nullptr);
        ASSERT_NE(event, nullptr) << row.name;
        EXPECT_EQ(WaitForSingleObject(event, 0), row.firstWait) << row.name;
        EXPECT_EQ(WaitForSingleObject(event, 0), row.secondWait) << row.name;
        EXPECT_TRUE(CloseHandle(event)) << row.name;
    }
}

TEST_F(EventTest, SetResetAndEventModify)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(EventModify(event, EVENT_SET));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_TRUE(EventModify(event, EVENT_RESET));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(EventModify(event, 99));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(event);
}

TEST_F(EventTest, AutoResetWakesOneWaiterManualWakesAll)
{
    for (BOOL manual : {FALSE, TRUE}) {
        HANDLE event = CreateEventW(nullptr, manual, FALSE, nullptr);
        std::atomic<int> woken{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&] {
                if (WaitForSingleObject(event, 1000) == WAIT_OBJECT_0)
                    ++woken;
            });
        WaitUntilBlocked(3);
        SetEvent(event);
        // Let the woken waiters return, then end the remaining waits.
        const int expected = manual ? 3 : 1;
        while (woken < expected)
            std::this_thread::yield();
        WaitUntilBlocked(3 - expected);
        CeClockAdvance(1000);
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(woken, manual ? 3 : 1) << (manual ? "manual" : "auto");
        CloseHandle(event);
    }
}

TEST_F(EventTest, TimedWaitEndsWhenManualClockPassesTimeout)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD start = GetTickCount();
    Waiter waiter(event, 50);
    WaitUntilBlocked(1);
    CeClockAdvance(49);
    WaitUntilBlocked(1);
    EXPECT_EQ(waiter.result, 0xDEADu) << "woke before its time-out";
    CeClockAdvance(1);
    waiter.thread.join();
    EXPECT_EQ(waiter.result, WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 50u);
    CloseHandle(event);
}

TEST_F(EventTest, WaitForMultipleAnyAndAll)
{
    HANDLE events[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_TIMEOUT) << "only one of two is set";
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0) << "a failed wait-all took nothing";
    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_TIMEOUT) << "wait-all reset both";
    EXPECT_EQ(WaitForMultipleObjects(0, events, FALSE, 0), WAIT_FAILED);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST_F(EventTest, NamedEventsShareOneObject)
{
    HANDLE first = CreateEventW(nullptr, FALSE, FALSE, u"KernelTestEvent");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateEventW(nullptr, TRUE, TRUE, u"KernelTestEvent");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT) << "the existing object keeps its state";
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
    HANDLE again = CreateEventW(nullptr, FALSE, FALSE, u"KernelTestEvent");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name is free once every handle closed";
    CloseHandle(again);
}

}  // namespace
