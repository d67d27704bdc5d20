// WaitForSingleObject, WaitForMultipleObjects, Sleep and the thread's last
// error.
#include "kernel/wait.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <thread>
#include <vector>

namespace ce {

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

std::shared_ptr<Waitable> WaitableFromHandle(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<Waitable>(HandleTable::Instance().Lookup(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API DWORD GetLastError(void)
{
    return t_lastError;
}

CE_API void SetLastError(DWORD error)
{
    t_lastError = error;
}

CE_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

CE_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = WaitableFromHandle(handles[i]);
        if (!object)
            return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    return WaitEngine(objects, waitAll != FALSE, milliseconds);
}

CE_API void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // A wait on nothing: ends at the time-out, or at once for a thread that
    // is being terminated.
    WaitEngine({}, false, milliseconds);
}
