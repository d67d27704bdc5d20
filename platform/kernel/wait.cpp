#include "kernel/wait.h"

#include "kernel/clock.h"

#include <ce/errors.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace ce {

namespace {

std::atomic<DWORD> g_nextThreadId{0x100};

// Threads blocked in the wait engine, so that a signal or a clock step can
// wake them. Guarded by KernelLock.
std::vector<ThreadState*>& BlockedThreads()
{
    static std::vector<ThreadState*> threads;
    return threads;
}

bool& SomeThreadHasWaited()
{
    static bool waited = false;
    return waited;
}

bool Satisfied(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll, size_t& index)
{
    if (waitAll) {
        bool all = std::all_of(objects.begin(), objects.end(), [](auto& o) { return o->IsSignaledLocked(); });
        index = 0;
        return all && !objects.empty();
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignaledLocked()) {
            index = i;
            return true;
        }
    }
    return false;
}

void Acquire(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll, size_t index)
{
    if (waitAll) {
        for (auto& object : objects)
            object->AcquireLocked();
    } else {
        objects[index]->AcquireLocked();
    }
}

// Registers the thread as blocked for the scope of one wait.
class BlockedScope {
public:
    explicit BlockedScope(ThreadState& thread) : thread_(thread)
    {
        thread_.blocked = true;
        SomeThreadHasWaited() = true;
        BlockedThreads().push_back(&thread_);
    }
    ~BlockedScope()
    {
        thread_.blocked = false;
        auto& list = BlockedThreads();
        list.erase(std::find(list.begin(), list.end(), &thread_));
    }

private:
    ThreadState& thread_;
};

}  // namespace

std::mutex& KernelLock()
{
    static std::mutex lock;
    return lock;
}

namespace {
thread_local std::shared_ptr<ThreadState> t_state;
}

std::shared_ptr<ThreadState> NewThreadState()
{
    auto state = std::make_shared<ThreadState>();
    state->id = g_nextThreadId.fetch_add(4);
    return state;
}

void BindCurrentThreadState(std::shared_ptr<ThreadState> state)
{
    t_state = std::move(state);
}

std::shared_ptr<ThreadState> CurrentThreadStatePtr()
{
    if (!t_state)
        t_state = NewThreadState();
    return t_state;
}

ThreadState& CurrentThreadState()
{
    return *CurrentThreadStatePtr();
}

bool AnyThreadHasWaitedLocked()
{
    return SomeThreadHasWaited();
}

size_t BlockedThreadCount()
{
    std::lock_guard guard(KernelLock());
    return BlockedThreads().size();
}

void WakeAllWaitersLocked()
{
    for (ThreadState* thread : BlockedThreads())
        thread->wake.notify_all();
}

void WakeThreadLocked(ThreadState& thread)
{
    thread.wake.notify_all();
}

DWORD WaitEngine(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll, DWORD timeoutMs,
                 const std::function<bool()>& extra)
{
    ThreadState& self = CurrentThreadState();
    Clock& clock = Clock::Instance();
    const DWORD startTick = clock.Now();
    const auto realDeadline = timeoutMs == INFINITE ? std::nullopt : clock.RealDeadline(timeoutMs);

    std::unique_lock lock(KernelLock());
    BlockedScope blocked(self);
    for (;;) {
        if (self.terminateRequested) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        size_t index = 0;
        if (Satisfied(objects, waitAll, index)) {
            Acquire(objects, waitAll, index);
            return WAIT_OBJECT_0 + static_cast<DWORD>(index);
        }
        if (extra && extra())
            return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
        if (timeoutMs != INFINITE && clock.Now() - startTick >= timeoutMs)
            return WAIT_TIMEOUT;
        // The manual clock has no real deadline: Advance wakes us instead.
        if (realDeadline)
            self.wake.wait_until(lock, *realDeadline);
        else
            self.wake.wait(lock);
    }
}

}  // namespace ce
