#include "kernel/handle_table.h"

#include <ce/errors.h>
#include <ce/kernel.h>

namespace ce {

namespace {

// Handle values: generation in the high 32 bits, (slot + 1) << 2 below. The
// generation starts at 1, so no handle collides with the predefined registry
// keys (0x80000000..) or with INVALID_HANDLE_VALUE.
constexpr unsigned kGenerationShift = 32;

HANDLE Encode(size_t index, uint32_t generation)
{
    auto value = (static_cast<uint64_t>(generation) << kGenerationShift) | (static_cast<uint64_t>(index + 1) << 2);
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
}

}  // namespace

HandleTable& HandleTable::Instance()
{
    static HandleTable table;
    return table;
}

bool HandleTable::Decode(HANDLE handle, size_t& index, uint32_t& generation) const
{
    auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    generation = static_cast<uint32_t>(value >> kGenerationShift);
    uint64_t low = value & 0xFFFFFFFFu;
    if (generation == 0 || (low & 3) != 0 || low == 0)
        return false;
    index = static_cast<size_t>((low >> 2) - 1);
    return index < slots_.size() && slots_[index].generation == generation && slots_[index].object;
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object)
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

std::shared_ptr<KernelObject> HandleTable::Lookup(HANDLE handle) const
{
    std::lock_guard guard(lock_);
    size_t index;
    uint32_t generation;
    if (!Decode(handle, index, generation))
        return nullptr;
    return slots_[index].object;
}

std::shared_ptr<KernelObject> HandleTable::Remove(HANDLE handle)
{
    std::shared_ptr<KernelObject> object;
    {
        std::lock_guard guard(lock_);
        size_t index;
        uint32_t generation;
        if (Decode(handle, index, generation)) {
            object = std::move(slots_[index].object);
            // Skip generation 0, which marks an impossible handle.
            if (++slots_[index].generation == 0)
                slots_[index].generation = 1;
            free_.push_back(index);
        }
    }
    if (!object)
        SetInvalidHandleError();
    return object;  // released outside the table's lock
}

void HandleTable::SetInvalidHandleError()
{
    SetLastError(ERROR_INVALID_HANDLE);
}

}  // namespace ce
