#include "user/message_queue.h"

#include "kernel/clock.h"
#include "user/window_table.h"

#include <algorithm>
#include <map>
#include <utility>

namespace ce {

namespace {

// Queues by thread id, for PostThreadMessageW. Guarded by KernelLock.
std::map<DWORD, std::weak_ptr<MessageQueue>>& Queues()
{
    static auto* queues = new std::map<DWORD, std::weak_ptr<MessageQueue>>;
    return *queues;
}

// The queue goes with its thread; whatever waits in it is settled then.
struct ThreadQueue {
    std::shared_ptr<MessageQueue> queue;
    ~ThreadQueue()
    {
        if (queue)
            EndThreadQueue(std::move(queue));
    }
};

thread_local ThreadQueue t_queue;

// The QS_* kind of an input message.
DWORD InputKind(UINT message)
{
    if (message >= WM_KEYDOWN && message <= WM_CHAR)
        return QS_KEY;
    return message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
}

}  // namespace

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MakeMessageAt(window, message, wParam, lParam, Clock::Instance().Now());
}

MSG MakeMessageAt(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = time;
    return msg;
}

bool MessageFilter::Matches(const MSG& msg) const
{
    if (window && msg.hwnd != window)
        return false;
    return (min == 0 && max == 0) || (msg.message >= min && msg.message <= max);
}

MessageQueue::MessageQueue(std::shared_ptr<ThreadState> owner) : owner_(std::move(owner)) {}

std::shared_ptr<MessageQueue> CurrentQueue()
{
    // The thread's state is made first so that it outlives the queue at the
    // thread's end: thread-local objects end in the reverse order of their making.
    auto state = CurrentThreadStatePtr();
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<MessageQueue>(std::move(state));
        std::lock_guard guard(KernelLock());
        std::erase_if(Queues(), [](const auto& entry) { return entry.second.expired(); });
        Queues()[t_queue.queue->ThreadId()] = t_queue.queue;
    }
    return t_queue.queue;
}

std::shared_ptr<MessageQueue> TakeCurrentQueue()
{
    return std::move(t_queue.queue);
}

std::shared_ptr<MessageQueue> QueueOfThreadLocked(DWORD threadId)
{
    auto it = Queues().find(threadId);
    auto queue = it == Queues().end() ? nullptr : it->second.lock();
    return queue && !queue->ClosedLocked() ? queue : nullptr;
}

bool AllQueuesIdleLocked(UINT shortestTimer)
{
    for (auto& [id, weak] : Queues()) {
        auto queue = weak.lock();
        if (queue && !queue->IdleLocked(shortestTimer))
            return false;
    }
    return true;
}

bool MessageQueue::IdleLocked(UINT shortestTimer) const
{
    if (closed_)
        return true;  // its thread has ended and waits for nothing
    if (StatusLocked() != 0 || quit_ || !owner_->blocked)
        return false;
    return std::none_of(timers_.begin(), timers_.end(),
                        [&](const QueueTimer& t) { return t.period < shortestTimer; });
}

void MessageQueue::Wake()
{
    WakeThreadLocked(*owner_);
}

void MessageQueue::Arrived(DWORD kinds)
{
    arrived_ |= kinds;
    Stirred();
    Wake();
}

void MessageQueue::SettledLocked(DWORD now)
{
    const bool waiting = !sent_.empty() || !posted_.empty() || !input_.empty() || quit_ || !paint_.empty();
    if (waiting || inPaintPass_)
        return Stirred();
    const std::optional<DWORD> due = EarliestDueLocked(now);
    settled_.store(kQuiet | (due ? uint64_t{*due} : kNoTimer), std::memory_order_release);
}

bool MessageQueue::QuietAt(DWORD now) const
{
    const uint64_t settled = settled_.load(std::memory_order_acquire);
    if (!(settled & kQuiet))
        return false;
    return (settled & kNoTimer) || !TickReached(now, static_cast<DWORD>(settled));
}

void MessageQueue::PostLocked(const MSG& msg)
{
    posted_.push_back(msg);
    Arrived(QS_POSTMESSAGE);
}

void MessageQueue::PostFirstLocked(const MSG& msg)
{
    posted_.push_front(msg);
    Arrived(QS_POSTMESSAGE);
}

void MessageQueue::PostInputLocked(const MSG& msg)
{
    if (msg.message == WM_MOUSEMOVE && !input_.empty() && input_.back().message == WM_MOUSEMOVE &&
        input_.back().hwnd == msg.hwnd)
        input_.back() = msg;
    else
        input_.push_back(msg);
    Arrived(InputKind(msg.message));
}

bool MessageQueue::SendLocked(std::shared_ptr<SentMessage> message)
{
    if (closed_)
        return false;
    sent_.push_back(std::move(message));
    Arrived(QS_SENDMESSAGE);
    return true;
}

std::vector<std::shared_ptr<SentMessage>> MessageQueue::CloseLocked()
{
    closed_ = true;
    std::vector<std::shared_ptr<SentMessage>> unanswered(sent_.begin(), sent_.end());
    sent_.clear();
    posted_.clear();
    input_.clear();
    paint_.clear();
    timers_.clear();
    quit_ = false;
    return unanswered;
}

void MessageQueue::QuitLocked(int exitCode)
{
    quit_ = true;
    quitCode_ = exitCode;
    Arrived(QS_POSTMESSAGE);
}

void MessageQueue::NeedsPaintLocked(HWND window)
{
    if (std::find(paint_.begin(), paint_.end(), window) == paint_.end())
        paint_.push_back(window);
    Arrived(QS_PAINT);
}

void MessageQueue::PaintedLocked(HWND window)
{
    paint_.erase(std::remove(paint_.begin(), paint_.end(), window), paint_.end());
}

void MessageQueue::DeferDamageLocked(HWND topLevel)
{
    if (std::find(deferredDamage_.begin(), deferredDamage_.end(), topLevel) == deferredDamage_.end())
        deferredDamage_.push_back(topLevel);
}

std::vector<HWND> MessageQueue::EndPaintPassLocked()
{
    inPaintPass_ = false;
    return std::exchange(deferredDamage_, {});
}

void MessageQueue::SetTimerLocked(const QueueTimer& timer)
{
    Stirred();
    KillTimerLocked(timer.window, timer.id);
    timers_.push_back(timer);
    Wake();
}

bool MessageQueue::KillTimerLocked(HWND window, UINT_PTR id)
{
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const QueueTimer& t) { return t.window == window && t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

bool MessageQueue::HasTimerProcLocked(TIMERPROC proc) const
{
    return std::any_of(timers_.begin(), timers_.end(), [proc](const QueueTimer& t) { return t.proc == proc; });
}

void MessageQueue::ForgetWindowLocked(HWND window)
{
    PaintedLocked(window);
    std::erase_if(timers_, [&](const QueueTimer& t) { return t.window == window; });
}

std::shared_ptr<SentMessage> MessageQueue::TakeSentLocked()
{
    if (sent_.empty())
        return nullptr;
    auto message = std::move(sent_.front());
    sent_.pop_front();
    return message;
}

bool MessageQueue::TakeFrom(std::deque<MSG>& queue, MSG& msg, const MessageFilter& filter, bool remove)
{
    auto it = std::find_if(queue.begin(), queue.end(), [&](const MSG& m) { return filter.Matches(m); });
    if (it == queue.end())
        return false;
    msg = *it;
    if (remove)
        queue.erase(it);
    return true;
}

bool MessageQueue::TakeTimer(MSG& msg, const MessageFilter& filter, bool remove, DWORD now)
{
    for (QueueTimer& timer : timers_) {
        MSG candidate = MakeMessageAt(timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now);
        if (!TickReached(now, timer.due) || !filter.Matches(candidate))
            continue;
        // However many periods passed, one message; the next period starts now.
        if (remove)
            timer.due = now + timer.period;
        msg = candidate;
        return true;
    }
    return false;
}

bool MessageQueue::RetrieveLocked(MSG& msg, const MessageFilter& filter, bool remove, DWORD now)
{
    if (TakeFrom(posted_, msg, filter, remove) || TakeFrom(input_, msg, filter, remove))
        return true;
    if (quit_ && (filter.min == 0 && filter.max == 0)) {
        if (remove)
            quit_ = false;
        msg = MakeMessageAt(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, now);
        return true;
    }
    // A parent paints before its children, and siblings from the bottom of
    // the z-order up, so that what is drawn last lies on top.
    const auto& table = WindowTable::Instance();
    std::optional<MSG> first;
    for (HWND window : paint_) {
        MSG paint = MakeMessageAt(window, WM_PAINT, 0, 0, now);
        if (filter.Matches(paint) && (!first || table.PaintsBeforeLocked(window, first->hwnd)))
            first = paint;
    }
    if (first) {
        msg = *first;  // stays until the window is validated
        return true;
    }
    return TakeTimer(msg, filter, remove, now);
}

bool MessageQueue::HasLocked(DWORD mask) const
{
    const DWORD status = StatusLocked();
    return (status & mask) != 0 || (quit_ && (mask & QS_POSTMESSAGE));
}

DWORD MessageQueue::StatusLocked() const
{
    DWORD status = 0;
    if (!sent_.empty())
        status |= QS_SENDMESSAGE;
    if (!posted_.empty() || quit_)
        status |= QS_POSTMESSAGE;
    for (const MSG& m : input_)
        status |= InputKind(m.message);
    if (!paint_.empty())
        status |= QS_PAINT;
    if (timers_.empty())
        return status;
    const DWORD now = Clock::Instance().Now();
    if (std::any_of(timers_.begin(), timers_.end(), [&](const QueueTimer& t) { return TickReached(now, t.due); }))
        status |= QS_TIMER;
    return status;
}

DWORD MessageQueue::NewLocked() const
{
    DWORD fresh = arrived_ & ~QS_TIMER;
    const DWORD now = Clock::Instance().Now();
    if (std::any_of(timers_.begin(), timers_.end(), [&](const QueueTimer& t) {
            return TickReached(now, t.due) && static_cast<int32_t>(t.due - timerLook_) > 0;
        }))
        fresh |= QS_TIMER;
    return fresh & StatusLocked();
}

void MessageQueue::LookedLocked(DWORD mask, DWORD now)
{
    arrived_ &= ~mask;
    if (mask & QS_TIMER)
        timerLook_ = now;
}

std::optional<DWORD> MessageQueue::EarliestDueLocked(DWORD now) const
{
    std::optional<DWORD> earliest;
    for (const QueueTimer& t : timers_) {
        if (!earliest || static_cast<int32_t>(t.due - now) < static_cast<int32_t>(*earliest - now))
            earliest = t.due;
    }
    return earliest;
}

DWORD MessageQueue::NextTimerLocked(DWORD now) const
{
    const std::optional<DWORD> due = EarliestDueLocked(now);
    if (!due)
        return INFINITE;
    const int32_t left = static_cast<int32_t>(*due - now);
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

}  // namespace ce
