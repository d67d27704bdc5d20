#include "BuildWorker.h"

#include "ProcessorHandOver.h"

#include <ce/kernel.h>
#include <ce/user.h>

#include <initializer_list>

namespace vantoro {

namespace {

constexpr const WCHAR* kBuildCancelEventName = u"CVantoroBuildNodeCan";
constexpr const WCHAR* kBuildReadyEventName = u"CVantoroBuildNodeReady";

// Waits until the worker has let go of its request.
//
// The worker delivers a finished list with a synchronous UM_CONTENT_NODES to
// the content window, which belongs to this thread. It may have found its
// request not yet cancelled and be blocked in that send at the moment this
// thread raises Cancelled and starts to wait; it sets the event only after
// the send returns. A wait that ignored incoming sent messages would then
// wait for itself. So the wait takes sent messages as they come (the content
// window drops a list whose request was cancelled) and leaves posted ones in
// the queue.
void WaitForWorkerRelease(HANDLE buildCancelEvent)
{
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjectsEx(1, &buildCancelEvent, INFINITE, QS_SENDMESSAGE, 0);
        if (result != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
}

}  // namespace

bool BuildWorker::CreateEvents()
{
    cancelEvent_ = CreateEventW(nullptr, FALSE, FALSE, kBuildCancelEventName);
    readyEvent_ = CreateEventW(nullptr, FALSE, FALSE, kBuildReadyEventName);
    return cancelEvent_ && readyEvent_;
}

bool BuildWorker::Start()
{
    thread_ = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (!thread_)
        return false;
    SetThreadPriority(thread_, THREAD_PRIORITY_BELOW_NORMAL);
    return true;
}

void BuildWorker::Stop()
{
    Release();
    if (!thread_)
        return;
    TerminateThread(thread_, 0);
    // The worker waits for a request now, and its wait fails at once. It
    // still reads the host object until it has returned, so wait for that
    // before anything it could touch is released. It sends nothing on the
    // way out, so a plain wait cannot block a delivery.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

void BuildWorker::CloseEvents()
{
    for (HANDLE* event : {&cancelEvent_, &readyEvent_}) {
        if (*event)
            CloseHandle(*event);
        *event = nullptr;
    }
}

DWORD WINAPI BuildWorker::ThreadProc(LPVOID worker)
{
    return static_cast<BuildWorker*>(worker)->Run();
}

DWORD BuildWorker::Run()
{
    for (;;) {
        if (WaitForSingleObject(readyEvent_, INFINITE) != WAIT_OBJECT_0)
            return 0;
        INT count = 0;
        CVantoroPlugin* const plugin = plugin_;
        BuildNodeCancel* const request = request_;
        CVantoroNode* first = nullptr;
        if (plugin && plugin->BuildNodes) {
            if (IsBuildNodeCancelled(request))
                HandOverProcessor();
            else
                first = plugin->BuildNodes(plugin, request, &count, &metrics_.cellWidth, &metrics_.cellHeight,
                                           metrics_.screenWidth - metrics_.tabStripWidth, metrics_.panelHeight);
        }
        if (!IsBuildNodeCancelled(request)) {
            // A count that does not describe a list describes no items.
            if (!first || count < 0)
                count = 0;
            services_.BuildNodesDone(plugin, first, count);
        }
        SetEvent(cancelEvent_);
    }
}

void BuildWorker::Release()
{
    if (!request_)
        return;
    RaiseBuildNodeCancelled(request_);
    WaitForWorkerRelease(cancelEvent_);
    delete request_;
    request_ = nullptr;
}

void BuildWorker::Publish()
{
    request_ = new BuildNodeCancel{&services_, 0};
}

void BuildWorker::Go()
{
    SetEvent(readyEvent_);
}

}  // namespace vantoro
