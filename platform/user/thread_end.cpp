// The end of a thread that has a message queue. Its windows go with it, as
// the platform removes a thread's windows when the thread ends: silently,
// without WM_DESTROY, because no window procedure can run on a thread that
// has gone. Messages sent to the thread that it never handled are answered
// as undelivered, so their senders return instead of waiting forever.
#include "kernel/threads.h"
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace ce {

namespace {

// Removes the window and everything inside it from this process's table.
void ForgetTreeLocked(const std::shared_ptr<Window>& window)
{
    auto& table = WindowTable::Instance();
    for (auto& child : table.ChildrenLocked(window->handle))
        ForgetTreeLocked(child);
    window->destroyed = true;
    window->queue->ForgetWindowLocked(window->handle);
    table.RemoveLocked(window->handle);
}

// Removes the thread's windows; answers the roots of the removed trees, which
// the device is told of (it removes their children with them).
std::vector<HWND> ForgetThreadWindowsLocked(DWORD threadId)
{
    auto& table = WindowTable::Instance();
    std::vector<HWND> roots;
    for (auto& window : table.OfThreadLocked(threadId)) {
        if (!table.FindLocked(window->handle))
            continue;  // went with a parent of the same thread
        auto parent = table.FindLocked(window->parent);
        if (!parent || parent->threadId != threadId)
            roots.push_back(window->handle);
    }
    for (HWND root : roots)
        ForgetTreeLocked(table.FindLocked(root));
    return roots;
}

void TellDevice(const std::vector<HWND>& roots)
{
    DeviceConnection* device = roots.empty() ? nullptr : DeviceConnection::IfConnected();
    if (!device)
        return;
    for (HWND root : roots) {
        auto reply = device->Call<cedev::DestroyWindowReply>(cedev::DestroyWindow{FromHwnd(root)});
        ApplyActivationChange(reply.activation);
    }
}

// The primary thread's end is the process's end: the device forgets the
// process's windows when its connection closes, and the device may already
// be gone (a test's in-process server stops before the process exits).
bool IsPrimaryThread()
{
    return syscall(SYS_gettid) == getpid();
}

void EndCallingThread()
{
    if (auto queue = TakeCurrentQueue())
        EndThreadQueue(std::move(queue));
}

[[maybe_unused]] const bool g_hookInstalled = [] {
    SetThreadEndHook(&EndCallingThread);
    return true;
}();

}  // namespace

void EndThreadQueue(std::shared_ptr<MessageQueue> queue)
{
    if (IsPrimaryThread())
        return;
    std::vector<std::shared_ptr<SentMessage>> unanswered;
    std::vector<HWND> roots;
    {
        std::lock_guard guard(KernelLock());
        unanswered = queue->CloseLocked();
        roots = ForgetThreadWindowsLocked(queue->ThreadId());
    }
    for (auto& message : unanswered)
        AnswerUndelivered(message);
    TellDevice(roots);
}

}  // namespace ce
