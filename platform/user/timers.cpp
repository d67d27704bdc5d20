// SetTimer and KillTimer. Timers live in the queue of the window's thread (or
// of the calling thread for a timer without a window); WM_TIMER is made at
// retrieval, so it coalesces and a killed timer sends nothing more.
#include "kernel/clock.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <atomic>

namespace ce {

namespace {

// Ids of timers without a window, unique in the process.
std::atomic<UINT_PTR> g_nextThreadTimer{0x7FFF0000};

std::shared_ptr<MessageQueue> TimerQueue(HWND window, bool& ok)
{
    ok = true;
    if (!window)
        return CurrentQueue();
    auto w = WindowTable::Instance().Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        ok = false;
        return nullptr;
    }
    return w->queue;
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc)
{
    bool ok;
    auto queue = TimerQueue(window, ok);
    if (!ok)
        return 0;
    if (!window && id == 0)
        id = g_nextThreadTimer++;
    QueueTimer timer;
    timer.window = window;
    timer.id = id;
    timer.period = elapse == 0 ? 1 : elapse;  // a zero period would never let the queue go idle
    timer.due = Clock::Instance().Now() + timer.period;
    timer.proc = timerProc;
    std::lock_guard guard(KernelLock());
    queue->SetTimerLocked(timer);
    return id == 0 ? 1 : id;
}

CE_API BOOL KillTimer(HWND window, UINT_PTR id)
{
    bool ok;
    auto queue = TimerQueue(window, ok);
    if (!ok)
        return FALSE;
    std::lock_guard guard(KernelLock());
    if (!queue->KillTimerLocked(window, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
