// The device as a whole, seen from a process: the table of event handlers,
// the server's questions whether the process is idle, rotation of the
// screen, and the calls that wait for the whole device or turn it.
#include "user/device_events.h"

#include "kernel/wait.h"
#include "user/device_connection.h"
#include "user/message_queue.h"
#include "user/rotation.h"
#include "user/user_internal.h"
#include "user/window_dump.h"

#include <ce/cedev.h>
#include <ce/errors.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ce {

namespace {

template <class Event>
Event As(const std::vector<char>& body)
{
    Event event;
    std::memcpy(&event, body.data(), sizeof(Event));
    return event;
}

template <class Event, void (*On)(const Event&)>
void Take(const std::vector<char>& body, std::vector<int>&)
{
    On(As<Event>(body));
}

template <class Event, void (*On)(const Event&, std::vector<int>&)>
void TakeWithDescriptors(const std::vector<char>& body, std::vector<int>& fds)
{
    On(As<Event>(body), fds);
}

void OnActivation(const cedev::ActivationEvent& event)
{
    ApplyActivationChange(event.activation);
}

// The answer closes the query's file.
void OnWindowDumpQueryWithFile(const cedev::WindowDumpQueryEvent& event, std::vector<int>& fds)
{
    if (fds.empty())
        return;
    OnWindowDumpQuery(event, fds.front());
    fds.front() = -1;
}

// Only screen watchers (the viewer) hear of composed changes, and libce
// never asks to watch.
void Unwatched(const std::vector<char>&, std::vector<int>&) {}

// The handlers by id, and which ids have one: a function's address is never
// null, yet not every build can say so at compile time.
struct EventSlots {
    DeviceEventTable handlers{};
    std::array<bool, cedev::records::kIds> filled{};
};

constexpr EventSlots MakeEventTable()
{
    using cedev::MessageId;
    EventSlots table{};
    auto set = [&table](MessageId id, DeviceEventHandler handler) {
        table.handlers[cedev::records::Index(id)] = handler;
        table.filled[cedev::records::Index(id)] = true;
    };
    set(MessageId::PostedMessageEvent, Take<cedev::PostedMessageEvent, OnPosted>);
    set(MessageId::IncomingSendEvent, TakeWithDescriptors<cedev::IncomingSendEvent, OnIncomingSend>);
    set(MessageId::SendResultEvent, Take<cedev::SendResultEvent, OnSendResult>);
    set(MessageId::ActivationEvent, Take<cedev::ActivationEvent, OnActivation>);
    set(MessageId::PenEvent, Take<cedev::PenEvent, OnPen>);
    set(MessageId::KeyEvent, Take<cedev::KeyEvent, OnKey>);
    set(MessageId::ProcessExitEvent, Take<cedev::ProcessExitEvent, OnProcessExit>);
    set(MessageId::RotationEvent, Take<cedev::RotationEvent, OnRotation>);
    set(MessageId::IdleQueryEvent, Take<cedev::IdleQueryEvent, OnIdleQuery>);
    set(MessageId::ScreenDamageEvent, Unwatched);
    set(MessageId::WindowDumpQueryEvent,
        TakeWithDescriptors<cedev::WindowDumpQueryEvent, OnWindowDumpQueryWithFile>);
    return table;
}

constexpr EventSlots kEvents = MakeEventTable();

// Every event of the protocol's list has its handler here.
#define CE_NOT_AN_EVENT_PAIR(request, reply)
#define CE_NOT_AN_EVENT(name)
#define CE_EVENT_HAS_HANDLER(name)                                                       \
    static_assert(kEvents.filled[cedev::records::Index(cedev::MessageId::name)], \
                  #name " has no handler in libce's table of device events");
CEDEV_PROTOCOL_RECORDS(CE_NOT_AN_EVENT_PAIR, CE_NOT_AN_EVENT, CE_EVENT_HAS_HANDLER)
#undef CE_NOT_AN_EVENT_PAIR
#undef CE_NOT_AN_EVENT
#undef CE_EVENT_HAS_HANDLER

struct RotationListeners {
    std::mutex lock;
    std::vector<RotationListener> listeners;
};

RotationListeners& Rotation()
{
    static RotationListeners rotation;
    return rotation;
}

void TellRotationListeners()
{
    std::vector<RotationListener> listeners;
    {
        std::lock_guard guard(Rotation().lock);
        listeners = Rotation().listeners;
    }
    for (RotationListener listener : listeners)
        listener();
}

}  // namespace

const DeviceEventTable& DeviceEvents()
{
    return kEvents.handlers;
}

void ListenForRotation(RotationListener listener)
{
    std::lock_guard guard(Rotation().lock);
    Rotation().listeners.push_back(listener);
}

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
    TellRotationListeners();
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
