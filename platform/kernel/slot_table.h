// Shared objects behind opaque handle values. A value carries a slot index
// and the slot's generation, so a removed handle never reaches an object
// that later takes its slot: the generation in the high 32 bits, and
// (slot + 1) << IndexShift | Tag below, the tag telling one table's handles
// from another's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ce {

template <class Object, unsigned IndexShift, uint64_t Tag>
class SlotTable {
    static_assert(IndexShift > 0 && IndexShift < 32 && Tag < (uint64_t{1} << IndexShift));

public:
    void* Insert(std::shared_ptr<Object> object)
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

    // The object behind a live handle; null when the handle is null, removed
    // or never was.
    std::shared_ptr<Object> Lookup(const void* handle) const
    {
        std::lock_guard guard(lock_);
        size_t index;
        if (!Decode(handle, index))
            return nullptr;
        return slots_[index].object;
    }

    // Takes the object out and retires the handle; null for a handle that is
    // not live. The caller releases the object outside the table's lock.
    std::shared_ptr<Object> Remove(const void* handle)
    {
        std::lock_guard guard(lock_);
        size_t index;
        if (!Decode(handle, index))
            return nullptr;
        std::shared_ptr<Object> object = std::move(slots_[index].object);
        // Skip generation 0, which marks an impossible handle.
        if (++slots_[index].generation == 0)
            slots_[index].generation = 1;
        free_.push_back(index);
        return object;
    }

private:
    static constexpr unsigned kGenerationShift = 32;
    static constexpr uint64_t kLowBits = (uint64_t{1} << IndexShift) - 1;

    struct Slot {
        std::shared_ptr<Object> object;
        uint32_t generation = 1;
    };

    static void* Encode(size_t index, uint32_t generation)
    {
        auto value = (static_cast<uint64_t>(generation) << kGenerationShift) |
                     (static_cast<uint64_t>(index + 1) << IndexShift) | Tag;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
    }

    bool Decode(const void* handle, size_t& index) const
    {
        auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
        auto generation = static_cast<uint32_t>(value >> kGenerationShift);
        uint64_t low = value & 0xFFFFFFFFu;
        if (generation == 0 || (low & kLowBits) != Tag || (low >> IndexShift) == 0)
            return false;
        index = static_cast<size_t>((low >> IndexShift) - 1);
        return index < slots_.size() && slots_[index].generation == generation && slots_[index].object;
    }

    mutable std::mutex lock_;
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
};

}  // namespace ce
