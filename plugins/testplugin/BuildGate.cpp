#include "BuildGate.h"

#include <ce/kernel.h>

BuildGate::BuildGate() : arrival_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool BuildGate::Pass(const BuildNodeCancel* cancel, bool watchCancel)
{
    waiting_.fetch_add(1);
    SetEvent(arrival_);
    // Cancelled is a plain byte that nothing signals, and the user-interface
    // thread that raises it may be the very thread that would otherwise move
    // a manual clock; so the gate polls, yielding the processor each turn.
    bool passed = false;
    while (!(passed = TakePermit())) {
        if (watchCancel && cancel && IsBuildNodeCancelled(cancel))
            break;
        Sleep(0);
    }
    waiting_.fetch_sub(1);
    return passed;
}

bool BuildGate::TakePermit()
{
    INT permits = permits_.load();
    while (permits > 0) {
        if (permits_.compare_exchange_weak(permits, permits - 1))
            return true;
    }
    return false;
}

void BuildGate::Open(INT builds)
{
    permits_.fetch_add(builds);
}

void BuildGate::Reset()
{
    permits_.store(0);
    ResetEvent(arrival_);
}
