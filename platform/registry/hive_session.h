// Exclusive use of the process's hive for one registry call. The session
// holds the process's registry lock (key handles are used from several
// threads) and makes sure the open hive is the current device's: the device
// directory is read on every call, and a change of device, or a fork,
// reopens the hive.
#pragma once

#include "registry/hive.h"

#include <ce/types.h>

#include <cstdint>
#include <mutex>

namespace ce {

class HiveSession {
public:
    HiveSession();
    HiveSession(const HiveSession&) = delete;
    HiveSession& operator=(const HiveSession&) = delete;

    // ERROR_SUCCESS, or why there is no hive (no device, damaged file...).
    LONG Error() const { return error_; }
    Hive& Get() { return *hive_; }
    // Counts this process's openings of a hive; a handle made in an earlier
    // opening is stale.
    uint64_t Opening() const;

    // Closes the process's connection; the next call opens the hive again.
    static void CloseHive();

    // Whether the process's hive keeps read answers (HiveReadCache), now and
    // for every hive it opens later; on until switched off.
    static void UseReadCache(bool use);

private:
    std::unique_lock<std::mutex> lock_;
    Hive* hive_ = nullptr;
    LONG error_ = 0;
};

}  // namespace ce
