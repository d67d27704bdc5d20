// The build worker: a thread of its own that builds the current page's node
// list, one request at a time, and hands it to the content window through
// the host's services.
#pragma once

#include "LayoutMetrics.h"

#include <VantoroPlugin.h>

#include <ce/types.h>

namespace vantoro {

// Only one request is live at a time. The user-interface thread publishes a
// request by storing its record and setting the ready event; the worker
// takes it, builds, delivers unless it was cancelled, and sets the cancel
// event. Whoever frees a record raises its Cancelled flag and waits for the
// cancel event first, so a record is never freed while the worker or the
// plugin can still read it, and the current plugin and the request change
// only while the worker does not look at them.
class BuildWorker {
public:
    // services receive the finished lists (BuildNodesDone, through the
    // table as a plugin would call it); metrics are the host's: the worker
    // reads the panel size and the plugin may write the cell size.
    BuildWorker(::CVantoro& services, LayoutMetrics& metrics) : services_(services), metrics_(metrics) {}
    ~BuildWorker() = default;
    BuildWorker(const BuildWorker&) = delete;
    BuildWorker& operator=(const BuildWorker&) = delete;

    // "CVantoroBuildNodeCan", then "CVantoroBuildNodeReady"; false when
    // either cannot be made.
    bool CreateEvents();
    // The thread, below normal priority; false when it cannot be made.
    bool Start();
    // Cancels the live request and ends the thread.
    void Stop();
    void CloseEvents();

    // The user-interface thread's side.
    // Cancels the live request, if any, and frees it once the worker has
    // let go of it.
    void Release();
    // A new request record, for the current plugin.
    void Publish();
    // Lets the worker take the published request.
    void Go();
    void SetCurrentPlugin(CVantoroPlugin* plugin) { plugin_ = plugin; }
    // A null plugin is never current, even while no page has been opened.
    bool IsCurrent(const CVantoroPlugin* plugin) const { return plugin && plugin == plugin_; }
    // A list delivered now belongs to a request that no longer exists.
    bool IsCancelled() const { return request_ && IsBuildNodeCancelled(request_); }

    // Whose page the requests build; written only while no request is live.
    CVantoroPlugin* CurrentPlugin() const { return plugin_; }
    // The latest request; null when there is none.
    BuildNodeCancel* Request() const { return request_; }
    HANDLE Thread() const { return thread_; }
    HANDLE CancelEvent() const { return cancelEvent_; }  // the worker let go of its request
    HANDLE ReadyEvent() const { return readyEvent_; }    // a request is published

private:
    static DWORD WINAPI ThreadProc(LPVOID worker);
    DWORD Run();

    ::CVantoro& services_;
    LayoutMetrics& metrics_;
    HANDLE thread_ = nullptr;
    HANDLE cancelEvent_ = nullptr;
    HANDLE readyEvent_ = nullptr;
    BuildNodeCancel* request_ = nullptr;
    CVantoroPlugin* plugin_ = nullptr;
};

}  // namespace vantoro
