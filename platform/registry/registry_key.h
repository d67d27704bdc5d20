// The object behind an opened registry key handle: which key of which hive,
// and the access it was opened with (recorded, not enforced).
#pragma once

#include "kernel/handle_table.h"

#include <ce/types.h>

#include <cstdint>

namespace ce {

class RegistryKey final : public KernelObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::RegistryKey;

    RegistryKey(int64_t id, uint64_t hiveGeneration, REGSAM access)
        : KernelObject(kKind), id_(id), hiveGeneration_(hiveGeneration), access_(access)
    {
    }

    int64_t Id() const { return id_; }
    uint64_t HiveGeneration() const { return hiveGeneration_; }
    REGSAM Access() const { return access_; }

private:
    int64_t id_;
    uint64_t hiveGeneration_;
    REGSAM access_;
};

}  // namespace ce
