// A thread's message queue. Everything in it is guarded by KernelLock, so the
// wait engine can test it together with kernel objects, and a new entry wakes
// the owning thread.
//
// Retrieval order: messages sent by other threads (handled inside retrieval,
// never returned), posted messages, input, WM_QUIT, WM_PAINT, WM_TIMER. The
// last three are not entries: they are made when nothing above waits, so they
// coalesce.
#pragma once

#include "kernel/wait.h"

#include <ce/user.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ce {

// A message sent to this thread from another thread or process, or an action
// that must run on this thread (activation from the device).
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> action;              // runs instead of the window procedure
    std::function<void(LRESULT, bool delivered)> answer;  // tells another process the result
    std::shared_ptr<ThreadState> sender;          // woken when done; null when nobody waits
    LRESULT result = 0;                           // under KernelLock
    bool done = false;                            // under KernelLock
    bool delivered = true;                        // under KernelLock; false when the receiver ended first
};

struct QueueTimer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;  // milliseconds
    DWORD due = 0;    // tick
    TIMERPROC proc = nullptr;
};

struct MessageFilter {
    HWND window = nullptr;  // null: any
    UINT min = 0;
    UINT max = 0;  // both 0: any
    bool Matches(const MSG& msg) const;
};

class MessageQueue {
public:
    explicit MessageQueue(std::shared_ptr<ThreadState> owner);

    ThreadState& Owner() const { return *owner_; }
    DWORD ThreadId() const { return owner_->id; }

    // All under KernelLock; each wakes the owner.
    void PostLocked(const MSG& msg);
    void PostFirstLocked(const MSG& msg);
    // A move replaces a move that waits, unretrieved, at the end of the input.
    void PostInputLocked(const MSG& msg);
    // False, and nothing queued, once the owner thread has ended.
    bool SendLocked(std::shared_ptr<SentMessage> message);
    void QuitLocked(int exitCode);
    void NeedsPaintLocked(HWND window);
    void PaintedLocked(HWND window);
    // From the retrieval of a WM_PAINT to the owner's next retrieval, the
    // owner is in a paint pass: the top-level windows it draws in are told
    // to the device once, when the pass ends, rather than at each release
    // of a device context.
    void BeginPaintPassLocked()
    {
        inPaintPass_ = true;
        Stirred();
    }
    bool InPaintPassLocked() const { return inPaintPass_; }
    void DeferDamageLocked(HWND topLevel);
    // Ends the pass; the windows whose drawing is still to be told.
    std::vector<HWND> EndPaintPassLocked();
    void SetTimerLocked(const QueueTimer& timer);
    bool KillTimerLocked(HWND window, UINT_PTR id);
    // Whether a timer of this queue calls `proc`.
    bool HasTimerProcLocked(TIMERPROC proc) const;
    void ForgetWindowLocked(HWND window);
    // The owner thread ends: the queue takes nothing more and empties; the
    // sent messages it never handled are returned for answering.
    std::vector<std::shared_ptr<SentMessage>> CloseLocked();
    bool ClosedLocked() const { return closed_; }

    std::shared_ptr<SentMessage> TakeSentLocked();
    // The next message by the retrieval order, removed when `remove` says so.
    // `now` is the tick the caller read once for its whole look at the queue;
    // a message made here carries it as its time.
    bool RetrieveLocked(MSG& msg, const MessageFilter& filter, bool remove, DWORD now);
    // Whether anything of the QS_* mask waits now.
    bool HasLocked(DWORD mask) const;
    DWORD StatusLocked() const;
    // The kinds that arrived since the caller last looked at them and still
    // wait: GetQueueStatus's low word.
    DWORD NewLocked() const;
    // GetQueueStatus, GetMessageW and PeekMessageW look at the queue: what
    // waits now of the QS_* mask is no longer new.
    void LookedLocked(DWORD mask, DWORD now);
    // Milliseconds from `now` until the next timer is due, INFINITE when none runs.
    DWORD NextTimerLocked(DWORD now) const;
    // The due tick of the timer that falls due first as seen at `now`; none
    // when no timer runs.
    std::optional<DWORD> EarliestDueLocked(DWORD now) const;
    // Nothing waits to be retrieved, the owner waits, and no timer runs more
    // often than every `shortestTimer` milliseconds.
    bool IdleLocked(UINT shortestTimer) const;
    // A look by the owner that found nothing and left no paint pass open:
    // until something arrives or a timer is set, QuietAt answers without the
    // kernel lock, which a thread that polls its queue would otherwise take
    // from the threads it waits for at every look. `now` is the look's time.
    void SettledLocked(DWORD now);
    // The last look found nothing, nothing came since, and no timer is due
    // at `now`: a look now would find nothing either.
    bool QuietAt(DWORD now) const;

private:
    bool TakeFrom(std::deque<MSG>& queue, MSG& msg, const MessageFilter& filter, bool remove);
    bool TakeTimer(MSG& msg, const MessageFilter& filter, bool remove, DWORD now);
    void Wake();
    void Arrived(DWORD kinds);
    void Stirred() { settled_.store(0, std::memory_order_release); }

    std::shared_ptr<ThreadState> owner_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    bool quit_ = false;
    int quitCode_ = 0;
    std::vector<HWND> paint_;
    bool inPaintPass_ = false;
    std::vector<HWND> deferredDamage_;
    std::vector<QueueTimer> timers_;
    // Kinds (QS_*) added since they were last looked at. A timer is not an
    // entry: it is new when it fell due after timerLook_ (a tick).
    DWORD arrived_ = 0;
    DWORD timerLook_ = 0;
    bool closed_ = false;
    // What SettledLocked found: 0 while a look could find something, else
    // kQuiet with kNoTimer or the earliest due tick in the low half.
    static constexpr uint64_t kQuiet = uint64_t{1} << 32;
    static constexpr uint64_t kNoTimer = uint64_t{1} << 33;
    std::atomic<uint64_t> settled_{0};
};

// A message stamped with the platform clock's time.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same with its time already read.
MSG MakeMessageAt(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);

// The calling thread's queue, made at first use.
std::shared_ptr<MessageQueue> CurrentQueue();
// Takes the calling thread's queue away as the thread ends; null when it had none.
std::shared_ptr<MessageQueue> TakeCurrentQueue();
// Defined by the window manager: what the end of a thread with a queue does.
void EndThreadQueue(std::shared_ptr<MessageQueue> queue);
// The queue of a thread of this process that has one.
std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId);
// Whether every queue of the process is idle, as IdleLocked.
bool AllQueuesIdleLocked(UINT shortestTimer);

}  // namespace ce
