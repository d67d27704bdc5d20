// Thread objects: the handle side of a thread that CreateThread started.
#pragma once

#include "kernel/wait.h"

namespace ce {

class Thread final : public Waitable {
public:
    static constexpr ObjectKind kKind = ObjectKind::Thread;

    explicit Thread(std::shared_ptr<ThreadState> state) : Waitable(kKind), state_(std::move(state)) {}

    bool IsSignaledLocked() const override { return finished_; }

    ThreadState& State() { return *state_; }
    // All under KernelLock.
    bool finished_ = false;
    bool suspended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
    int priority_ = THREAD_PRIORITY_NORMAL;
    pid_t linuxTid_ = 0;

private:
    std::shared_ptr<ThreadState> state_;
};

// Work for the end of a thread the platform started: it runs on that thread
// after its start routine returned and before its handle is signalled, so a
// waiter on the handle sees what it did (the window manager ends the thread's
// windows there). One hook, installed once while the library loads.
void SetThreadEndHook(void (*hook)());

}  // namespace ce
