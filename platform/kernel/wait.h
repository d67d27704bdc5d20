// The machinery behind every blocking platform call: one kernel lock for the
// state of all waitable objects, a wait state per thread, and the wait engine
// that WaitForSingleObject, WaitForMultipleObjects, Sleep and the
// message-aware waits share.
#pragma once

#include "kernel/handle_table.h"

#include <ce/kernel.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace ce {

// One lock guards every waitable object's state in the process. Waits test
// several objects at once (wait-all in particular); a single lock keeps that
// free of lock-order faults, and the objects are few.
std::mutex& KernelLock();

// What the kernel knows of one thread of the process, whether CreateThread
// started it or not.
struct ThreadState {
    DWORD id = 0;
    std::condition_variable wake;  // notified under KernelLock
    bool blocked = false;          // inside the wait engine
    bool terminateRequested = false;
};

// The calling thread's state; created on first use for threads the platform
// did not start.
ThreadState& CurrentThreadState();
std::shared_ptr<ThreadState> CurrentThreadStatePtr();
// A state with a fresh thread id, for a thread about to start; the thread
// binds it as its own first thing.
std::shared_ptr<ThreadState> NewThreadState();
void BindCurrentThreadState(std::shared_ptr<ThreadState> state);

class Waitable : public KernelObject {
public:
    using KernelObject::KernelObject;

    // Both run under KernelLock.
    virtual bool IsSignaledLocked() const = 0;
    // A satisfied wait takes the object (an auto-reset event resets).
    virtual void AcquireLocked() {}
};

// Wakes every thread blocked in the wait engine, to re-test its condition.
// Call under KernelLock after changing a waitable's state.
void WakeAllWaitersLocked();
// Wakes one thread (for example the owner of a message queue).
void WakeThreadLocked(ThreadState& thread);

// How many threads of the process are blocked in the wait engine now; tests
// use it to know that a thread has reached its wait before moving the clock.
size_t BlockedThreadCount();
// Whether a thread of the process has ever blocked in the wait engine: until
// one has, a program is still starting up. Call under KernelLock.
bool AnyThreadHasWaitedLocked();

// Waits on `objects` (any or all) with a time-out on the platform clock.
// `extra`, when given, is tested under KernelLock with the objects; once it
// holds the wait answers WAIT_OBJECT_0 + objects.size() (message-aware waits
// use it for queue input). A thread asked to terminate gets WAIT_FAILED.
DWORD WaitEngine(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll, DWORD timeoutMs,
                 const std::function<bool()>& extra = {});

}  // namespace ce
