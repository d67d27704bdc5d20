#include "gdi/gdi_object_table.h"

namespace ce {

namespace {

// Handle values: generation in the high 32 bits, (slot + 1) << 4 | the tag
// below, so a GDI handle never equals a kernel handle or a small integer
// such as a system colour index that stands in for a brush.
constexpr uint64_t kTag = 0x8;
constexpr unsigned kGenerationShift = 32;

void* Encode(size_t index, uint32_t generation)
{
    auto value = (static_cast<uint64_t>(generation) << kGenerationShift) | (static_cast<uint64_t>(index + 1) << 4) | kTag;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

}  // namespace

GdiObjectTable& GdiObjectTable::Instance()
{
    static GdiObjectTable table;
    return table;
}

bool GdiObjectTable::Decode(const void* handle, size_t& index) const
{
    auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    auto generation = static_cast<uint32_t>(value >> kGenerationShift);
    uint64_t low = value & 0xFFFFFFFFu;
    if (generation == 0 || (low & 0xF) != kTag || (low >> 4) == 0)
        return false;
    index = static_cast<size_t>((low >> 4) - 1);
    return index < slots_.size() && slots_[index].generation == generation && slots_[index].object;
}

void* GdiObjectTable::Insert(std::shared_ptr<GdiObject> object)
{
    std::lock_guard guard(lock_);
    size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slots_.size();
        slots_.emplace_back();
    }
    slots_[index].object = std::move(object);
    return Encode(index, slots_[index].generation);
}

std::shared_ptr<GdiObject> GdiObjectTable::Lookup(const void* handle) const
{
    std::lock_guard guard(lock_);
    size_t index;
    if (!Decode(handle, index))
        return nullptr;
    return slots_[index].object;
}

std::shared_ptr<GdiObject> GdiObjectTable::Remove(const void* handle)
{
    std::shared_ptr<GdiObject> object;
    {
        std::lock_guard guard(lock_);
        size_t index;
        if (Decode(handle, index)) {
            object = std::move(slots_[index].object);
            if (++slots_[index].generation == 0)
                slots_[index].generation = 1;
            free_.push_back(index);
        }
    }
    return object;  // released outside the table's lock
}

}  // namespace ce
