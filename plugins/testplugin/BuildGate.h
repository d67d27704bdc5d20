// Holds builds until a test lets them through, so that a test decides
// exactly when a build in progress finishes without touching the clock.
#pragma once

#include <VantoroPlugin.h>

#include <atomic>

class BuildGate {
public:
    BuildGate();
    BuildGate(const BuildGate&) = delete;
    BuildGate& operator=(const BuildGate&) = delete;

    // Waits for a permit. With watchCancel, gives up and answers false as
    // soon as the request is cancelled.
    bool Pass(const BuildNodeCancel* cancel, bool watchCancel);
    void Open(INT builds);
    void Reset();

    HANDLE ArrivalEvent() const { return arrival_; }
    INT Waiting() const { return waiting_.load(); }
    INT Permits() const { return permits_.load(); }

private:
    bool TakePermit();

    std::atomic<INT> permits_{0};
    std::atomic<INT> waiting_{0};
    // Set each time a build arrives. It lives as long as the process: a test
    // may still hold it after the module has gone.
    HANDLE arrival_;
};
