#include "gdiplus/startup.h"

#include <ce/gdiplus.h>

#include <atomic>
#include <cstdlib>

namespace gdiplus {

namespace {

std::atomic<int> sessions{0};
std::atomic<ULONG_PTR> nextToken{1};

}  // namespace

bool Started() { return sessions.load() > 0; }

}  // namespace gdiplus

using namespace gdiplus;

CE_API GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    // Without the background thread the caller must take the hooks.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    if (output) {
        output->NotificationHook = GdiplusNotificationHook;
        output->NotificationUnhook = GdiplusNotificationUnhook;
    }
    ++sessions;
    *token = nextToken++;
    return Ok;
}

CE_API void WINAPI GdiplusShutdown(ULONG_PTR token)
{
    if (token == 0)
        return;
    int current = sessions.load();
    while (current > 0 && !sessions.compare_exchange_weak(current, current - 1)) {
    }
}

// The library keeps no background thread, so the hooks have nothing to do.
CE_API GpStatus WINAPI GdiplusNotificationHook(ULONG_PTR* token)
{
    if (!token)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

CE_API void WINAPI GdiplusNotificationUnhook(ULONG_PTR) {}

CE_API void* WINAPI GdipAlloc(size_t size) { return std::malloc(size); }

CE_API void WINAPI GdipFree(void* block) { std::free(block); }
