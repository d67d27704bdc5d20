// The record of every call the module receives, shared by the user-interface
// thread and the host's build worker.
#pragma once

#include "testplugin_control.h"

#include <mutex>
#include <vector>

class CallLog {
public:
    void Append(const TestPluginLogEntry& entry);
    // Copies up to capacity entries from index first; answers the length.
    INT Read(INT first, INT capacity, TestPluginLogEntry* entries) const;
    void Clear();
    void Enable(bool enabled);

private:
    mutable std::mutex mutex_;
    std::vector<TestPluginLogEntry> entries_;
    bool enabled_ = true;
};

// An entry for call with the calling thread filled in.
TestPluginLogEntry NewLogEntry(TestPluginCall call);
