#include "kernel/clock.h"

#include "kernel/wait.h"

#include <ce/cedev.h>

#include <atomic>

namespace ce {

namespace {

// Manual mode and its counter are read without the kernel lock on hot paths
// (GetTickCount); Advance changes them under the lock so that a waiter that
// tested the time under the lock cannot miss the wake-up.
std::atomic<bool> g_manual{false};
std::atomic<DWORD> g_manualNow{0};

}  // namespace

Clock& Clock::Instance()
{
    static Clock clock;
    return clock;
}

Clock::Clock() : start_(std::chrono::steady_clock::now()) {}

DWORD Clock::Now() const
{
    if (g_manual.load(std::memory_order_acquire))
        return g_manualNow.load(std::memory_order_acquire);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    return static_cast<DWORD>(elapsed.count());
}

bool Clock::IsManual() const
{
    return g_manual.load(std::memory_order_acquire);
}

void Clock::SetManual(bool manual)
{
    std::lock_guard guard(KernelLock());
    if (manual && !g_manual.load())
        g_manualNow.store(Now());  // the manual clock continues from the real one
    g_manual.store(manual, std::memory_order_release);
    WakeAllWaitersLocked();
}

void Clock::Advance(DWORD milliseconds)
{
    std::lock_guard guard(KernelLock());
    if (!g_manual.load())
        return;
    g_manualNow.fetch_add(milliseconds, std::memory_order_acq_rel);
    WakeAllWaitersLocked();
}

std::optional<std::chrono::steady_clock::time_point> Clock::RealDeadline(DWORD ticks) const
{
    if (IsManual())
        return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ticks);
}

}  // namespace ce

using ce::Clock;

CE_API void CeClockSetManual(BOOL manual)
{
    Clock::Instance().SetManual(manual != FALSE);
}

CE_API BOOL CeClockIsManual(void)
{
    return Clock::Instance().IsManual() ? TRUE : FALSE;
}

CE_API void CeClockAdvance(DWORD milliseconds)
{
    Clock::Instance().Advance(milliseconds);
}

CE_API DWORD GetTickCount(void)
{
    return Clock::Instance().Now();
}
