#include "HostEntry.h"

#include "HostMessages.h"
#include "ProcessorHandOver.h"
#include "Vantoro.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/ole.h>
#include <ce/user.h>

#include <new>

namespace {

using vantoro::CVantoro;
using vantoro::HostPtr;

// A second start asks the running copy to open or close its panel. It never
// waits for an answer: a copy that is still starting has no strip yet and
// simply gets nothing.
void HandOverToRunningCopy()
{
    if (HWND tabs = FindWindowW(kTabsWindowClass, nullptr))
        PostMessageW(tabs, UM_ACTIVATE, 0, 0);
}

// A started host object in host, or null there and the exit code that
// says why: no memory for it, or it could not build or start itself (it is
// torn down again at once).
int NewStartedHost(HostPtr& host)
{
    host.reset(new (std::nothrow) CVantoro);
    if (!host)
        return kExitNoHostObject;
    if (!host->IsBuilt() || !host->StartHost()) {
        host.reset();
        return kExitHostNotBuilt;
    }
    return kExitLoopEnded;
}

// Runs until WM_QUIT. UM_ACTIVATE and UM_RELOAD are acted on here, whatever
// window they were posted to, and never dispatched. A reload is atomic with
// respect to the queue: no message is taken between the old object's
// teardown and the new one's start.
int RunMessageLoop(HostPtr& host)
{
    MSG msg;
    // GetMessageW answers -1 when the thread can no longer wait (it is being
    // terminated); that ends the loop as WM_QUIT does instead of spinning.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == UM_ACTIVATE) {
            host->Activate(msg.lParam);
            vantoro::HandOverProcessor();
        } else if (msg.message == UM_RELOAD) {
            // The old object is gone before the new one is built.
            host.reset();
            // Without a host object the program has no window through which
            // it could be reloaded or stopped, so it ends rather than stay
            // behind holding the single-instance event.
            if (const int failure = NewStartedHost(host); !host)
                return failure;
        } else {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return kExitLoopEnded;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    HANDLE instanceEvent = CreateEventW(nullptr, FALSE, TRUE, kInstanceEventName);
    if (!instanceEvent)
        return kExitNoInstanceEvent;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(instanceEvent);
        HandOverToRunningCopy();
        return kExitAlreadyRunning;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HANDLE exitEvent = CreateEventW(nullptr, TRUE, FALSE, kExitEventName);
    HostPtr host;
    const int failure = NewStartedHost(host);
    const int result = host ? RunMessageLoop(host) : failure;
    if (exitEvent)
        CloseHandle(exitEvent);
    CloseHandle(instanceEvent);
    host.reset();
    CoUninitialize();
    return result;
}
