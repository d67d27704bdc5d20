// Posting, sending, retrieving and dispatching messages, and the
// message-aware waits.
#include "kernel/clock.h"
#include "kernel/handle_table.h"
#include "kernel/trace.h"
#include "user/device_connection.h"
#include "user/message_marshalling.h"
#include "user/message_transfer.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <map>
#include <vector>

namespace ce {

namespace {

struct RemoteResult {
    LRESULT result = 0;
    bool delivered = false;
};

// Results of sends to other processes that arrived and wait for their
// sender. Guarded by KernelLock.
std::map<uint64_t, RemoteResult>& RemoteResults()
{
    static auto* results = new std::map<uint64_t, RemoteResult>;
    return *results;
}

BOOL PostToOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    cedev::PostMessage request{FromHwnd(window), message, 0, wParam, static_cast<uint64_t>(lParam)};
    auto reply = DeviceConnection::Get().Call<cedev::PostMessageReply>(request);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return FALSE;
    }
    return TRUE;
}

// Blocks until `done` holds, handling messages sent to this thread meanwhile.
// False when the thread is being terminated.
bool WaitHandlingSends(const std::function<bool()>& done)
{
    auto queue = CurrentQueue();
    for (;;) {
        DWORD r = WaitEngine({}, false, INFINITE, [&] { return done() || queue->HasLocked(QS_SENDMESSAGE); });
        if (r == WAIT_FAILED)
            return false;
        {
            std::lock_guard guard(KernelLock());
            if (done())
                return true;
        }
        ProcessSentMessages(*queue);
    }
}

LRESULT SendToOtherThread(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sent = std::make_shared<SentMessage>();
    sent->window = window->handle;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = CurrentThreadStatePtr();
    bool queued;
    {
        std::lock_guard guard(KernelLock());
        queued = window->queue->SendLocked(sent);
    }
    if (!queued || !WaitHandlingSends([&] { return sent->done; })) {
        if (!queued)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard guard(KernelLock());
    if (!sent->delivered)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return sent->result;
}

LRESULT SendToOtherProcess(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MarshalledSend send = MarshalSend(window, message, wParam, lParam);
    if (send.error != 0 || send.answered) {
        if (send.error != 0)
            SetLastError(send.error);
        return send.result;
    }
    cedev::SendMessage request{FromHwnd(window), message, 0, wParam, static_cast<uint64_t>(lParam)};
    auto reply = DeviceConnection::Get().Call<cedev::SendMessageReply>(request, nullptr,
                                                                      send.transfer ? send.transfer->Fd() : -1);
    if (reply.error != 0) {
        SetLastError(reply.error);
        return 0;
    }
    const uint64_t id = reply.sendId;
    if (!WaitHandlingSends([&] { return RemoteResults().count(id) != 0; }))
        return 0;
    std::lock_guard guard(KernelLock());
    RemoteResult result = RemoteResults()[id];
    RemoteResults().erase(id);
    if (!result.delivered)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else if (!UnmarshalAnswer(send, message, wParam, lParam, result.result))
        SetLastError(ERROR_NOACCESS);
    return result.result;
}

// One step of GetMessageW and PeekMessageW: sent messages are handled here and
// never returned.
bool Retrieve(MSG* msg, const MessageFilter& filter, bool remove, bool wait)
{
    auto queue = CurrentQueue();
    if (!wait && queue->QuietAt(Clock::Instance().Now()))
        return false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        DWORD timeout = INFINITE;
        bool retrieved = false;
        std::vector<HWND> drawn;
        {
            std::lock_guard guard(KernelLock());
            const DWORD now = Clock::Instance().Now();
            queue->LookedLocked(QS_ALLINPUT, now);
            sent = queue->TakeSentLocked();
            retrieved = !sent && queue->RetrieveLocked(*msg, filter, remove, now);
            if (retrieved && msg->message == WM_PAINT) {
                queue->BeginPaintPassLocked();
                return true;
            }
            // A paint pass ends at the retrieval of anything else, or of
            // nothing: what it drew is told before the thread goes on or waits.
            if (!sent && queue->InPaintPassLocked())
                drawn = queue->EndPaintPassLocked();
            if (!sent && !retrieved)
                queue->SettledLocked(now);
            timeout = queue->NextTimerLocked(now);
        }
        for (HWND topLevel : drawn)
            FlushDamage(topLevel);
        if (sent) {
            DeliverSent(sent);
            continue;
        }
        if (retrieved) {
            if (remove)
                NoteKeyMessage(*msg);
            return true;
        }
        if (!wait)
            return false;
        if (WaitEngine({}, false, timeout, [&] { return queue->HasLocked(QS_ALLINPUT); }) == WAIT_FAILED)
            return false;
    }
}

}  // namespace

void CompleteRemoteSendLocked(uint64_t sendId, LRESULT result, bool delivered)
{
    RemoteResults()[sendId] = RemoteResult{result, delivered};
    WakeAllWaitersLocked();
}

LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard guard(KernelLock());
        if (auto w = WindowTable::Instance().FindLocked(window))
            proc = w->proc;
    }
    return proc ? proc(window, message, wParam, lParam) : 0;
}

void DeliverSent(const std::shared_ptr<SentMessage>& message)
{
    LRESULT result = message->action
                         ? message->action()
                         : CallWindowProcedure(message->window, message->message, message->wParam, message->lParam);
    if (message->answer)
        message->answer(result, true);
    std::lock_guard guard(KernelLock());
    message->result = result;
    message->done = true;
    if (message->sender)
        WakeThreadLocked(*message->sender);
}

void AnswerUndelivered(const std::shared_ptr<SentMessage>& message)
{
    if (message->answer)
        message->answer(0, false);
    std::lock_guard guard(KernelLock());
    message->result = 0;
    message->delivered = false;
    message->done = true;
    if (message->sender)
        WakeThreadLocked(*message->sender);
}

void ProcessSentMessages(MessageQueue& queue)
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard guard(KernelLock());
            sent = queue.TakeSentLocked();
        }
        if (!sent)
            return;
        DeliverSent(sent);
    }
}

// An event handler queues even to its own thread: it may run inside a call
// of a thread that owns windows, which must not find a window procedure run
// in the middle of its request.
bool RunOnWindowThread(const std::shared_ptr<Window>& window, std::function<LRESULT()> action)
{
    if (window->threadId == GetCurrentThreadId() && !DeviceConnection::HandlingEvent()) {
        action();
        return true;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = window->handle;
    sent->action = std::move(action);
    // A thread that has ended takes no action: its windows are gone with it.
    std::lock_guard guard(KernelLock());
    return window->queue->SendLocked(std::move(sent));
}

}  // namespace ce

using namespace ce;

// The platform refuses to post a message whose parameters reach memory, to
// any window: the poster may free that memory before the message is read,
// and another process could never read it.
CE_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    CE_TRACE(Messages, "post hwnd=%p msg=0x%04x wp=0x%zx lp=0x%zx", window, message, static_cast<size_t>(wParam),
             static_cast<size_t>(lParam));
    if (CarriesPointers(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    {
        std::lock_guard guard(KernelLock());
        if (auto w = WindowTable::Instance().FindLocked(window)) {
            w->queue->PostLocked(MakeMessage(window, message, wParam, lParam));
            return TRUE;
        }
    }
    if (!DeviceConnection::IfConnected()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return PostToOtherProcess(window, message, wParam, lParam);
}

CE_API BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    CE_TRACE(Messages, "post thread=%u msg=0x%04x wp=0x%zx lp=0x%zx", static_cast<unsigned>(threadId), message,
             static_cast<size_t>(wParam), static_cast<size_t>(lParam));
    if (CarriesPointers(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    if (threadId == GetCurrentThreadId())
        CurrentQueue();
    std::lock_guard guard(KernelLock());
    auto queue = QueueOfThreadLocked(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->PostLocked(MakeMessage(nullptr, message, wParam, lParam));
    return TRUE;
}

CE_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CE_TRACE(Messages, "send hwnd=%p msg=0x%04x wp=0x%zx lp=0x%zx", window, message, static_cast<size_t>(wParam),
             static_cast<size_t>(lParam));
    auto w = WindowTable::Instance().Find(window);
    if (w && w->threadId == GetCurrentThreadId())
        return CallWindowProcedure(window, message, wParam, lParam);
    if (w)
        return SendToOtherThread(w, message, wParam, lParam);
    if (!window || !DeviceConnection::IfConnected()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return SendToOtherProcess(window, message, wParam, lParam);
}

CE_API BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!Retrieve(msg, MessageFilter{window, filterMin, filterMax}, true, true))
        return -1;
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

CE_API BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    MSG local{};
    return Retrieve(msg ? msg : &local, MessageFilter{window, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0,
                    false)
               ? TRUE
               : FALSE;
}

CE_API BOOL WaitMessage(void)
{
    auto queue = CurrentQueue();
    DWORD timeout;
    {
        std::lock_guard guard(KernelLock());
        timeout = queue->NextTimerLocked(Clock::Instance().Now());
    }
    return WaitEngine({}, false, timeout, [&] { return queue->HasLocked(QS_ALLINPUT); }) != WAIT_FAILED;
}

// The low word: the kinds of `flags` that arrived since the last look and
// still wait; the high word: the kinds that wait now. Only the kinds asked
// about count as looked at, so a narrow question does not hide the others.
CE_API DWORD GetQueueStatus(UINT flags)
{
    auto queue = CurrentQueue();
    std::lock_guard guard(KernelLock());
    const DWORD status = queue->StatusLocked() & flags;
    const DWORD fresh = queue->NewLocked() & flags;
    queue->LookedLocked(flags, Clock::Instance().Now());
    return (status << 16) | fresh;
}

CE_API void PostQuitMessage(int exitCode)
{
    auto queue = CurrentQueue();
    std::lock_guard guard(KernelLock());
    queue->QuitLocked(exitCode);
}

CE_API BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const WPARAM key = msg->wParam;
    WPARAM character = 0;
    if (key >= 'A' && key <= 'Z')
        character = key - 'A' + 'a';  // no shift state on this device's keys
    else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE ||
             key == VK_BACK || key == VK_TAB)
        character = key;
    if (!character)
        return FALSE;
    auto w = WindowTable::Instance().Find(msg->hwnd);
    auto queue = w ? w->queue : CurrentQueue();
    std::lock_guard guard(KernelLock());
    queue->PostFirstLocked(MakeMessage(msg->hwnd, WM_CHAR, character, msg->lParam));
    return TRUE;
}

CE_API LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    // Only a procedure that a timer of this thread names is called: a
    // WM_TIMER posted with any other number, from this process or another,
    // would have the thread jump to it.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool known;
        {
            auto queue = CurrentQueue();
            std::lock_guard guard(KernelLock());
            known = queue->HasTimerProcLocked(proc);
        }
        if (known)
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    if (!WindowTable::Instance().Find(msg->hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

CE_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// Any input of the mask that waits now ends the wait, not only input that
// arrived since the last look: a caller that left a message in the queue is
// not put to sleep on it.
CE_API DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                         DWORD flags)
{
    if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count && !handles) || (flags & MWMO_WAITALL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = std::dynamic_pointer_cast<Waitable>(HandleTable::Instance().Lookup(handles[i]));
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    auto queue = CurrentQueue();
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD left = milliseconds;
        if (milliseconds != INFINITE) {
            const DWORD spent = GetTickCount() - start;
            left = spent >= milliseconds ? 0 : milliseconds - spent;
        }
        DWORD timerLeft;
        {
            std::lock_guard guard(KernelLock());
            timerLeft = (wakeMask & QS_TIMER) ? queue->NextTimerLocked(Clock::Instance().Now()) : INFINITE;
        }
        const bool timerFirst = timerLeft < left;
        DWORD r = WaitEngine(objects, false, timerFirst ? timerLeft : left,
                             [&] { return queue->HasLocked(wakeMask); });
        if (r != WAIT_TIMEOUT || !timerFirst)
            return r;
    }
}

CE_API DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD wakeMask)
{
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}
