// The process's table of kernel handles. A handle value carries a slot index
// and the slot's generation, so a closed handle never reaches an object that
// later takes its slot.
#pragma once

#include "kernel/slot_table.h"

#include <ce/types.h>

#include <cstdint>
#include <memory>

namespace ce {

enum class ObjectKind : uint8_t {
    Event,
    Thread,
    Process,
    Module,
    FindFile,
    RegistryKey,
    Snapshot,
};

class KernelObject {
public:
    explicit KernelObject(ObjectKind kind) : kind_(kind) {}
    virtual ~KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    ObjectKind Kind() const { return kind_; }

private:
    ObjectKind kind_;
};

class HandleTable {
public:
    static HandleTable& Instance();

    HANDLE Insert(std::shared_ptr<KernelObject> object);

    // The object behind a live handle; null when the handle is null, closed or
    // never was. Sets nothing: callers decide the error.
    std::shared_ptr<KernelObject> Lookup(HANDLE handle) const;

    // A live handle of the kind T names (T::kKind); otherwise null with
    // ERROR_INVALID_HANDLE set for the calling thread.
    template <class T>
    std::shared_ptr<T> Get(HANDLE handle) const
    {
        auto object = Lookup(handle);
        if (!object || object->Kind() != T::kKind) {
            SetInvalidHandleError();
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }

    // Takes the object out of the table; null (and ERROR_INVALID_HANDLE) for
    // a handle that is not live.
    std::shared_ptr<KernelObject> Remove(HANDLE handle);

private:
    // Handle values keep their low 2 bits zero. The generation starts at 1,
    // so no handle collides with the predefined registry keys (0x80000000..)
    // or with INVALID_HANDLE_VALUE.
    using Slots = SlotTable<KernelObject, 2, 0>;

    static void SetInvalidHandleError();

    Slots slots_;
};

}  // namespace ce
