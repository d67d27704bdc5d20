// What tests and the command-line tool use to drive a device from a process:
// input injected as the hardware gives it, the waits for the server and for
// the calling thread's queue, and the composed screen.
#include "kernel/clock.h"
#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/cedev.h>
#include <ce/kernel.h>

using namespace ce;

CE_API HWND CeInjectPen(int x, int y, BOOL down)
{
    auto reply = DeviceConnection::Get().Call<cedev::InjectPenReply>(cedev::InjectPen{x, y, down ? 1u : 0u});
    return ToHwnd(reply.window);
}

CE_API HWND CeInjectKey(UINT virtualKey, BOOL down)
{
    auto reply = DeviceConnection::Get().Call<cedev::InjectKeyReply>(cedev::InjectKey{virtualKey, down ? 1u : 0u});
    return ToHwnd(reply.window);
}

CE_API void CeWaitIdle(void)
{
    DeviceConnection::Get().Call<cedev::SyncReply>(cedev::Sync{});
}

CE_API const WORD* CeScreenPixels(int* width, int* height)
{
    DeviceConnection& device = DeviceConnection::Get();
    if (width)
        *width = device.ScreenWidth();
    if (height)
        *height = device.ScreenHeight();
    return device.Screen();
}

namespace {

void DrainQueue()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

// Steps the manual clock to each timer due on the way, so that every period
// of a timer is seen as it would be in real time, and runs the queue until
// it is idle after each step.
CE_API void CeRunUntilIdle(DWORD milliseconds)
{
    if (DeviceConnection::IfConnected())
        CeWaitIdle();
    auto queue = CurrentQueue();
    const DWORD target = GetTickCount() + milliseconds;
    DrainQueue();
    for (;;) {
        const DWORD now = GetTickCount();
        if (!Clock::Instance().IsManual() || TickReached(now, target))
            break;
        std::optional<DWORD> due;
        {
            std::lock_guard guard(KernelLock());
            due = queue->EarliestDueLocked(now);
        }
        DWORD step = target - now;
        if (due && TickReached(*due, now + 1) && !TickReached(*due, target))
            step = *due - now;
        CeClockAdvance(step);
        DrainQueue();
    }
}
