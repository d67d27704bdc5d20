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

    RegistryKey(int64_t id, uint64_t hiveOpening, REGSAM access)
        : KernelObject(kKind), id_(id), hiveOpening_(hiveOpening), access_(access)
    {
    }

    int64_t Id() const { return id_; }
    // Which opening of the hive in this process the handle was made in.
    uint64_t HiveOpening() const { return hiveOpening_; }
    REGSAM Access() const { return access_; }

private:
    int64_t id_;
    uint64_t hiveOpening_;
    REGSAM access_;
};

}  // namespace ce
