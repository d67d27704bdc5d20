// The build worker and the requests the user-interface thread gives it.
//
// Only one request is live at a time. The user-interface thread publishes a
// request by storing its record in buildCancel and setting buildReadyEvent;
// the worker takes it, builds, delivers unless it was cancelled, and sets
// buildCancelEvent. Whoever frees a record raises its Cancelled flag and
// waits for buildCancelEvent first, so a record is never freed while the
// worker or the plugin can still read it, and currentPlugin and buildCancel
// change only while the worker does not look at them.
#include "Vantoro.h"

#include "ContentWindow.h"
#include "HostMessages.h"
#include "ProcessorHandOver.h"

#include <ce/kernel.h>
#include <ce/user.h>

namespace vantoro {

namespace {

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

DWORD WINAPI CVantoro::BuildWorkerThread(LPVOID host)
{
    return static_cast<CVantoro*>(host)->BuildWorker();
}

DWORD CVantoro::BuildWorker()
{
    for (;;) {
        if (WaitForSingleObject(buildReadyEvent, INFINITE) != WAIT_OBJECT_0)
            return 0;
        INT count = 0;
        CVantoroPlugin* const plugin = currentPlugin;
        BuildNodeCancel* const request = buildCancel;
        CVantoroNode* first = nullptr;
        if (plugin && plugin->BuildNodes) {
            if (IsBuildNodeCancelled(request))
                HandOverProcessor();
            else
                first = plugin->BuildNodes(plugin, request, &count, &metrics.cellWidth, &metrics.cellHeight,
                                           metrics.screenWidth - metrics.tabStripWidth, metrics.panelHeight);
        }
        if (!IsBuildNodeCancelled(request)) {
            // A count that does not describe a list describes no items.
            if (!first || count < 0)
                count = 0;
            // Through the table, as a plugin would call the service.
            static_cast<::CVantoro*>(this)->BuildNodesDone(plugin, first, count);
        }
        SetEvent(buildCancelEvent);
    }
}

void CVantoro::ReleaseBuildRequest()
{
    if (!buildCancel)
        return;
    RaiseBuildNodeCancelled(buildCancel);
    WaitForWorkerRelease(buildCancelEvent);
    delete buildCancel;
    buildCancel = nullptr;
}

void CVantoro::PublishBuildRequest()
{
    buildCancel = new BuildNodeCancel{this, 0};
}

void CVantoro::RequestBuild()
{
    ReleaseBuildRequest();
    PublishBuildRequest();
    // The cell size a plugin may have changed in the previous build is
    // derived afresh, now that no build can write it.
    ComputeLayoutMetrics(metrics, sipInfo, settings.tabSize);
    SetEvent(buildReadyEvent);
}

void CVantoro::CancelBuild()
{
    ReleaseBuildRequest();
}

// The metrics are recomputed once the previous request is finished: its
// plugin may still write the cell size through the pointers it was given,
// and the worker reads the panel size while it takes a request.
void CVantoro::SwitchToPage(INT index)
{
    const bool wasHidden = !IsWindowVisible(contentWindow);
    ResetEvent(panelIdleEvent);
    if (index < 0 || static_cast<size_t>(index) >= plugins.size() || !plugins[static_cast<size_t>(index)])
        return;
    currentPage = index;
    ReleaseBuildRequest();
    ComputeLayoutMetrics(metrics, sipInfo, settings.tabSize);
    PublishBuildRequest();
    currentPlugin = plugins[static_cast<size_t>(index)];
    SendMessageW(contentWindow, UM_CONTENT_OPEN, reinterpret_cast<WPARAM>(currentPlugin),
                 MAKELPARAM(0, wasHidden ? 1 : 0));
    SetEvent(buildReadyEvent);
}

}  // namespace vantoro
