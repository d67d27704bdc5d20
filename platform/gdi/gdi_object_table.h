// The process's table of GDI handles, apart from the kernel's: a GDI handle
// carries a slot index and the slot's generation, so a deleted handle never
// reaches an object that later takes its slot.
#pragma once

#include "gdi/gdi_object.h"
#include "kernel/slot_table.h"

#include <ce/types.h>

#include <memory>

namespace ce {

class GdiObjectTable {
public:
    static GdiObjectTable& Instance();

    void* Insert(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Lookup(const void* handle) const;
    std::shared_ptr<GdiObject> Remove(const void* handle);

    // A live handle of the kind T names (T::kKind); null otherwise.
    template <class T>
    std::shared_ptr<T> Get(const void* handle) const
    {
        auto object = Lookup(handle);
        if (!object || object->Kind() != T::kKind)
            return nullptr;
        return std::static_pointer_cast<T>(object);
    }

private:
    // A 4-bit tag (8) in the low bits, so a GDI handle never equals a kernel
    // handle or a small integer such as a system colour index that stands in
    // for a brush.
    using Slots = SlotTable<GdiObject, 4, 0x8>;

    Slots slots_;
};

template <class T>
std::shared_ptr<T> GdiGet(const void* handle)
{
    return GdiObjectTable::Instance().Get<T>(handle);
}

}  // namespace ce
