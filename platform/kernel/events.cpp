// Events: auto- and manual-reset, named and unnamed.
#include "kernel/named_objects.h"
#include "kernel/wait.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <string>

namespace ce {

class Event final : public Waitable {
public:
    static constexpr ObjectKind kKind = ObjectKind::Event;

    Event(bool manualReset, bool signaled, std::u16string name)
        : Waitable(kKind), manualReset_(manualReset), signaled_(signaled), name_(std::move(name))
    {
    }
    ~Event() override
    {
        if (!name_.empty())
            NamedObjects::Instance().Remove(name_);
    }

    bool IsSignaledLocked() const override { return signaled_; }
    void AcquireLocked() override
    {
        if (!manualReset_)
            signaled_ = false;
    }

    void Set()
    {
        std::lock_guard guard(KernelLock());
        signaled_ = true;
        WakeAllWaitersLocked();
    }
    void Reset()
    {
        std::lock_guard guard(KernelLock());
        signaled_ = false;
    }
private:
    bool manualReset_;
    bool signaled_;
    std::u16string name_;
};

namespace {

std::shared_ptr<Event> EventFromHandle(HANDLE handle)
{
    return HandleTable::Instance().Get<Event>(handle);
}

}  // namespace

}  // namespace ce

using namespace ce;

CE_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    std::u16string objectName = name ? std::u16string(name) : std::u16string();
    if (objectName.size() >= MAX_PATH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!objectName.empty()) {
        if (auto existing = NamedObjects::Instance().Find(objectName)) {
            if (existing->Kind() != ObjectKind::Event) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            HANDLE handle = HandleTable::Instance().Insert(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    auto event = std::make_shared<Event>(manualReset != FALSE, initialState != FALSE, objectName);
    bool existsOnDevice = !objectName.empty() && NamedObjects::Instance().Add(objectName, event);
    HANDLE handle = HandleTable::Instance().Insert(std::move(event));
    SetLastError(existsOnDevice ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

CE_API BOOL EventModify(HANDLE handle, DWORD function)
{
    auto event = EventFromHandle(handle);
    if (!event)
        return FALSE;
    switch (function) {
    case EVENT_SET:
        event->Set();
        return TRUE;
    case EVENT_RESET:
        event->Reset();
        return TRUE;
    case EVENT_PULSE:
        event->Set();
        // Give the released waiters their turn, then leave the event reset.
        Sleep(0);
        event->Reset();
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

CE_API BOOL SetEvent(HANDLE event)
{
    return EventModify(event, EVENT_SET);
}

CE_API BOOL ResetEvent(HANDLE event)
{
    return EventModify(event, EVENT_RESET);
}

CE_API BOOL PulseEvent(HANDLE event)
{
    return EventModify(event, EVENT_PULSE);
}

CE_API BOOL CloseHandle(HANDLE object)
{
    // Searches and modules end only through FindClose and FreeLibrary, which
    // keep their own books; closing them here would leave those books wrong.
    auto target = HandleTable::Instance().Lookup(object);
    if (target && (target->Kind() == ObjectKind::FindFile || target->Kind() == ObjectKind::Module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return HandleTable::Instance().Remove(object) ? TRUE : FALSE;
}
