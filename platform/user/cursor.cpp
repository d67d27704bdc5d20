// The cursor. The device server draws it, so that it shows at once, whether
// or not the program gets to its message loop while it is busy; the process
// keeps which cursor it set last, for SetCursor's answer and GetCursor.
#include "user/device_connection.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/user.h>

#include <iterator>
#include <mutex>

namespace ce {

namespace {

// A system cursor; its handle is the address of its entry.
struct SystemCursor {
    WORD id;  // IDC_*
    cedev::CursorShape shape;
};

const SystemCursor kSystemCursors[] = {
    {32512, cedev::CursorShape::None},  // IDC_ARROW: a pen device shows no pointer
    {32514, cedev::CursorShape::Wait},  // IDC_WAIT
};

HCURSOR HandleOf(const SystemCursor& cursor)
{
    return reinterpret_cast<HCURSOR>(const_cast<SystemCursor*>(&cursor));
}

// What a cursor handle shows; nothing for a handle that is not one of ours.
cedev::CursorShape ShapeOf(HCURSOR handle)
{
    for (const SystemCursor& cursor : kSystemCursors)
        if (HandleOf(cursor) == handle)
            return cursor.shape;
    return cedev::CursorShape::None;
}

struct CurrentCursor {
    std::mutex lock;
    HCURSOR cursor = nullptr;
};

CurrentCursor& Current()
{
    static CurrentCursor current;
    return current;
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name)
{
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    if (!module && id <= 0xFFFF) {
        for (const SystemCursor& cursor : kSystemCursors)
            if (cursor.id == id)
                return HandleOf(cursor);
    }
    // Modules carry no cursors on this device.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// The lock is held across the request so that two threads' cursors reach the
// server in the order their previous cursors were answered.
CE_API HCURSOR SetCursor(HCURSOR cursor)
{
    CurrentCursor& current = Current();
    std::lock_guard guard(current.lock);
    if (DeviceConnection* device = DeviceConnection::IfConfigured())
        device->Call<cedev::SetCursorReply>(cedev::SetCursor{ShapeOf(cursor), 0});
    HCURSOR previous = current.cursor;
    current.cursor = cursor;
    return previous;
}

CE_API HCURSOR GetCursor(void)
{
    CurrentCursor& current = Current();
    std::lock_guard guard(current.lock);
    return current.cursor;
}
