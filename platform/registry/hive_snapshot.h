// Several reads of one registry call as one snapshot. Each statement outside
// a transaction is a read transaction of its own, with its round of file
// locks; inside a snapshot they share a single round and see the same state,
// which is why the read cache must know of it.
#pragma once

#include "registry/hive.h"

namespace ce {

class HiveSnapshot {
public:
    explicit HiveSnapshot(Hive& hive) : hive_(hive)
    {
        hive_.Cache().BeginSnapshot();
        open_ = hive_.Execute(HiveSql::BeginRead) == 0;
    }
    ~HiveSnapshot()
    {
        if (open_ && hive_.Execute(HiveSql::Commit) != 0)
            hive_.Execute(HiveSql::Rollback);
        hive_.Cache().EndSnapshot();
    }
    HiveSnapshot(const HiveSnapshot&) = delete;
    HiveSnapshot& operator=(const HiveSnapshot&) = delete;

private:
    Hive& hive_;
    bool open_ = false;
};

}  // namespace ce
