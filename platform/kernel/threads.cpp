// Threads: creation, priorities, the safe TerminateThread, ids.
//
// TerminateThread cannot kill a Linux thread safely, so it is a request: the
// thread's current or next platform wait (WaitForSingleObject,
// WaitForMultipleObjects, Sleep and the message-aware waits) fails at once
// with WAIT_FAILED, and every later one too. A thread that never waits again
// runs on until it returns; the thread's handle is signalled only then.
#include "kernel/threads.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace ce {

namespace {

// The platform's 0..7 scale onto Linux nice values, best effort: raising a
// priority above normal needs privileges we may not have, so it may fail
// silently; lowering always works.
int NiceFor(int priority)
{
    static constexpr int kNice[8] = {-10, -6, -3, 0, 3, 6, 10, 19};
    return kNice[priority];
}

void ApplyPriority(pid_t tid, int priority)
{
    if (tid != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceFor(priority));
}

std::atomic<void (*)()> g_threadEndHook{nullptr};

void RunThread(std::shared_ptr<Thread> thread, LPTHREAD_START_ROUTINE start, LPVOID parameter)
{
    BindCurrentThreadState(std::shared_ptr<ThreadState>(thread, &thread->State()));
    {
        std::unique_lock lock(KernelLock());
        thread->linuxTid_ = static_cast<pid_t>(syscall(SYS_gettid));
        ApplyPriority(thread->linuxTid_, thread->priority_);
        while (thread->suspended_ && !thread->State().terminateRequested)
            thread->State().wake.wait(lock);
        if (thread->State().terminateRequested) {
            thread->finished_ = true;
            thread->exitCode_ = 0;
            WakeAllWaitersLocked();
            return;
        }
    }
    DWORD exitCode = start(parameter);
    if (auto hook = g_threadEndHook.load())
        hook();
    std::lock_guard guard(KernelLock());
    thread->finished_ = true;
    if (thread->exitCode_ == STILL_ACTIVE)
        thread->exitCode_ = exitCode;
    WakeAllWaitersLocked();
}

}  // namespace

void SetThreadEndHook(void (*hook)())
{
    g_threadEndHook = hook;
}

}  // namespace ce

using namespace ce;

CE_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD flags, LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>(NewThreadState());
    thread->suspended_ = (flags & CREATE_SUSPENDED) != 0;
    if (threadId)
        *threadId = thread->State().id;
    HANDLE handle = HandleTable::Instance().Insert(thread);
    try {
        std::thread(RunThread, thread, start, parameter).detach();
    } catch (const std::system_error&) {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handle;
}

CE_API DWORD ResumeThread(HANDLE handle)
{
    auto thread = HandleTable::Instance().Get<Thread>(handle);
    if (!thread)
        return static_cast<DWORD>(-1);
    std::lock_guard guard(KernelLock());
    DWORD previous = thread->suspended_ ? 1 : 0;
    thread->suspended_ = false;
    WakeThreadLocked(thread->State());
    return previous;
}

CE_API BOOL SetThreadPriority(HANDLE handle, int priority)
{
    if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto thread = HandleTable::Instance().Get<Thread>(handle);
    if (!thread)
        return FALSE;
    std::lock_guard guard(KernelLock());
    thread->priority_ = priority;
    ApplyPriority(thread->linuxTid_, priority);
    return TRUE;
}

CE_API int GetThreadPriority(HANDLE handle)
{
    auto thread = HandleTable::Instance().Get<Thread>(handle);
    if (!thread)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard guard(KernelLock());
    return thread->priority_;
}

CE_API BOOL TerminateThread(HANDLE handle, DWORD exitCode)
{
    auto thread = HandleTable::Instance().Get<Thread>(handle);
    if (!thread)
        return FALSE;
    std::lock_guard guard(KernelLock());
    if (!thread->finished_ && thread->exitCode_ == STILL_ACTIVE)
        thread->exitCode_ = exitCode;
    thread->State().terminateRequested = true;
    WakeThreadLocked(thread->State());
    return TRUE;
}

CE_API BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    auto thread = HandleTable::Instance().Get<Thread>(handle);
    if (!thread || !exitCode) {
        if (thread)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(KernelLock());
    *exitCode = thread->finished_ ? thread->exitCode_ : STILL_ACTIVE;
    return TRUE;
}

CE_API DWORD GetCurrentThreadId(void)
{
    return CurrentThreadState().id;
}

// Pseudo-handles, as on the platform: they name the caller without a table
// entry.
CE_API HANDLE GetCurrentThread(void)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

CE_API HANDLE GetCurrentProcess(void)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

CE_API DWORD GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}
