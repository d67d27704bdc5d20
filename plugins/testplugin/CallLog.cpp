#include "CallLog.h"

#include <ce/kernel.h>

#include <algorithm>

void CallLog::Append(const TestPluginLogEntry& entry)
{
    std::lock_guard lock(mutex_);
    if (enabled_)
        entries_.push_back(entry);
}

INT CallLog::Read(INT first, INT capacity, TestPluginLogEntry* entries) const
{
    std::lock_guard lock(mutex_);
    const INT length = static_cast<INT>(entries_.size());
    if (first < 0 || capacity <= 0 || !entries || first >= length)
        return length;
    const INT copied = std::min(capacity, length - first);
    std::copy_n(entries_.begin() + first, copied, entries);
    return length;
}

void CallLog::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void CallLog::Enable(bool enabled)
{
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

TestPluginLogEntry NewLogEntry(TestPluginCall call)
{
    TestPluginLogEntry entry{};
    entry.Call = call;
    entry.ThreadId = GetCurrentThreadId();
    return entry;
}
