// One write transaction of the hive. It takes the write lock at the start
// (waiting out another process's writer up to the busy timeout), so that it
// never fails half-way for a lock; it rolls back unless committed.
//
// Every write of the hive goes through here, so this is where the device-wide
// write count is raised around it, which tells every process's read cache that
// its answers may be stale.
#pragma once

#include "registry/hive.h"

namespace ce {

class HiveTransaction {
public:
    explicit HiveTransaction(Hive& hive) : hive_(hive)
    {
        hive_.WriteCount().BeginWrite();
        error_ = hive_.Execute(HiveSql::Begin);
    }
    ~HiveTransaction()
    {
        if (error_ == 0 && !done_)
            hive_.Execute(HiveSql::Rollback);
        hive_.WriteCount().EndWrite();
    }
    HiveTransaction(const HiveTransaction&) = delete;
    HiveTransaction& operator=(const HiveTransaction&) = delete;

    LONG Error() const { return error_; }

    // Commits when result is ERROR_SUCCESS, rolls back otherwise; answers
    // result or the commit's error.
    LONG Finish(LONG result)
    {
        if (error_ != 0)
            return error_;
        done_ = true;
        if (result != 0) {
            hive_.Execute(HiveSql::Rollback);
            return result;
        }
        LONG error = hive_.Execute(HiveSql::Commit);
        if (error != 0)
            hive_.Execute(HiveSql::Rollback);
        return error;
    }

private:
    Hive& hive_;
    LONG error_ = 0;
    bool done_ = false;
};

}  // namespace ce
