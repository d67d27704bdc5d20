// The process's table of GDI handles, apart from the kernel's: a GDI handle
// carries a slot index and the slot's generation, so a deleted handle never
// reaches an object that later takes its slot.
#pragma once

#include "gdi/gdi_object.h"

#include <ce/types.h>

#include <memory>
#include <mutex>
#include <vector>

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
    struct Slot {
        std::shared_ptr<GdiObject> object;
        uint32_t generation = 1;
    };

    bool Decode(const void* handle, size_t& index) const;

    mutable std::mutex lock_;
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
};

template <class T>
std::shared_ptr<T> GdiGet(const void* handle)
{
    return GdiObjectTable::Instance().Get<T>(handle);
}

}  // namespace ce
