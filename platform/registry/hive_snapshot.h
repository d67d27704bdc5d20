// Several reads of one registry call as one snapshot. Each statement outside
// a transaction is a read transaction of its own, with its round of file
// locks; inside a snapshot they share a single round and see the same state.
#pragma once

#include "registry/hive.h"

namespace ce {

class HiveSnapshot {
public:
    explicit HiveSnapshot(Hive& hive) : hive_(hive), open_(hive.Execute(HiveSql::BeginRead) == 0) {}
    ~HiveSnapshot()
    {
        if (open_ && hive_.Execute(HiveSql::Commit) != 0)
            hive_.Execute(HiveSql::Rollback);
    }
    HiveSnapshot(const HiveSnapshot&) = delete;
    HiveSnapshot& operator=(const HiveSnapshot&) = delete;

private:
    Hive& hive_;
    bool open_;
};

}  // namespace ce
