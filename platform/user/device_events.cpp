// The device as a whole, seen from a process: the server's questions whether
// the process is idle, rotation of the screen, and the calls that wait for
// the whole device or turn it.
#include "ddraw/surface_loss.h"
#include "kernel/wait.h"
#include "user/device_connection.h"
#include "user/message_queue.h"
#include "user/user_internal.h"

#include <ce/cedev.h>
#include <ce/errors.h>

#include <cstdlib>

namespace ce {

void OnIdleQuery(const cedev::IdleQueryEvent& event)
{
    bool idle;
    {
        std::lock_guard guard(KernelLock());
        idle = AllQueuesIdleLocked(cedev::kIdleTimerPeriod);
        // A program the device started is busy until one of its threads
        // first waits: before that it is still starting up, and the windows
        // it is about to make have no queue to be asked about yet.
        if (std::getenv(CEDEV_PROGRAM_ENV) && !AnyThreadHasWaitedLocked())
            idle = false;
    }
    // Drawing is reported when it is done, so every damage note of this
    // process is on the socket before this answer.
    DeviceConnection::Get().Notify(cedev::IdleReport{event.queryId, idle ? 1u : 0u, 0});
}

// Every top-level window hears of the new screen on its own thread, as a
// message sent to it; nobody waits for the answers.
void OnRotation(const cedev::RotationEvent& event)
{
    DeviceConnection::Get().Rotated(event.screenWidth, event.screenHeight, event.taskbarHeight);
    LoseDirectDrawSurfaces();
    std::vector<std::shared_ptr<Window>> topLevel;
    {
        std::lock_guard guard(KernelLock());
        topLevel = WindowTable::Instance().ChildrenLocked(nullptr);
    }
    for (const auto& window : topLevel) {
        HWND handle = window->handle;
        RunOnWindowThread(window, [handle] {
            return CallWindowProcedure(handle, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
        });
    }
}

}  // namespace ce

using namespace ce;

CE_API BOOL CeWaitDeviceIdle(DWORD timeoutMs)
{
    return DeviceConnection::Get().Call<cedev::WaitIdleReply>(cedev::WaitIdle{timeoutMs}).idle ? TRUE : FALSE;
}

CE_API DWORD CeGetOrientation(void)
{
    return DeviceConnection::Get().Call<cedev::OrientationReply>(cedev::Orientation{0, 0}).degrees;
}

// The rotation event reaches this process before the answer, so its own
// windows have been told when this returns.
CE_API BOOL CeSetOrientation(DWORD degrees)
{
    auto reply = DeviceConnection::Get().Call<cedev::OrientationReply>(cedev::Orientation{1, degrees});
    if (reply.error) {
        SetLastError(reply.error);
        return FALSE;
    }
    return TRUE;
}
