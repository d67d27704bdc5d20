#include <ce/cedev.h>
#include <ce/ce.h>

#include "kernel/wait.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct WorkerArgs {
    HANDLE event;
    std::atomic<DWORD> waitResult{0};
    std::atomic<bool> started{false};
};

DWORD WINAPI WaitForever(LPVOID parameter)
{
    auto* args = static_cast<WorkerArgs*>(parameter);
    args->started = true;
    args->waitResult = WaitForSingleObject(args->event, INFINITE);
    return args->waitResult == WAIT_FAILED ? 0 : 1;
}

TEST(ThreadTest, ExitCodeAndHandleSignalledAtEnd)
{
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return 7; }, nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
}

TEST(ThreadTest, TerminateThreadFailsTheWaitOfABlockedThread)
{
    WorkerArgs args;
    args.event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForever, &args, 0, nullptr);
    while (!args.started)
        Sleep(0);
    EXPECT_TRUE(TerminateThread(thread, 5));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(args.waitResult, WAIT_FAILED);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 5u) << "the terminating code wins over the procedure's return";
    CloseHandle(thread);
    CloseHandle(args.event);
}

TEST(ThreadTest, TerminateBeforeTheWaitFailsTheNextWait)
{
    WorkerArgs args;
    args.event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForever, &args, CREATE_SUSPENDED, nullptr);
    TerminateThread(thread, 0);
    ResumeThread(thread);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(args.started) << "a thread terminated while suspended never runs";
    CloseHandle(thread);
    CloseHandle(args.event);
}

TEST(ThreadTest, PrioritiesOnThePlatformScale)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WorkerArgs args;
    args.event = event;
    HANDLE thread = CreateThread(nullptr, 0, WaitForever, &args, 0, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    struct Row {
        int priority;
        BOOL accepted;
    };
    for (Row row : {Row{THREAD_PRIORITY_BELOW_NORMAL, TRUE}, Row{THREAD_PRIORITY_IDLE, TRUE}, Row{8, FALSE},
                    Row{-1, FALSE}}) {
        EXPECT_EQ(SetThreadPriority(thread, row.priority), row.accepted) << row.priority;
        if (row.accepted) {
            EXPECT_EQ(GetThreadPriority(thread), row.priority);
        }
    }
    SetEvent(event);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(ThreadTest, SleepFollowsTheManualClock)
{
    CeClockSetManual(TRUE);
    std::atomic<bool> woke{false};
    struct Args {
        std::atomic<bool>* woke;
    } args{&woke};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            Sleep(100);
            *static_cast<Args*>(p)->woke = true;
            return 0;
        },
        &args, 0, nullptr);
    while (ce::BlockedThreadCount() < 1)
        Sleep(0);
    CeClockAdvance(99);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    CeClockAdvance(1);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(woke);
    CloseHandle(thread);
    CeClockSetManual(FALSE);
}

TEST(ThreadTest, ThreadIdsDiffer)
{
    DWORD childId = 0;
    static std::atomic<DWORD> seen{0};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            seen = GetCurrentThreadId();
            return 0;
        },
        nullptr, 0, &childId);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(seen, childId);
    EXPECT_NE(childId, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    CloseHandle(thread);
}

}  // namespace
