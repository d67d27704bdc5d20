#include "registry/hive_read_cache.h"

#include "registry/hive.h"

#include <ce/errors.h>

#include <functional>
#include <string_view>

namespace ce {

namespace {

// Bytes of memory the answers may take before they are dropped together,
// and what one answer costs besides its name and data (map node, shared
// block, vector).
constexpr size_t kMaxBytes = 512 * 1024;
constexpr size_t kAnswerOverhead = 128;
constexpr size_t kSubkeyOverhead = sizeof(HiveSubkey);

// Failures of the database itself (busy, out of memory) are not answers
// about the registry's contents and are asked again next time.
bool Lasting(LONG error)
{
    return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED;
}

}  // namespace

size_t HiveAnswer::Bytes() const
{
    size_t bytes = data.size();
    for (const HiveSubkey& subkey : subkeys)
        bytes += (subkey.name.size() + subkey.keyClass.size()) * sizeof(char16_t) + subkey.sortKey.size() +
                 kSubkeyOverhead;
    for (const auto& [name, value] : values)
        bytes += name.size() + value->Bytes() + kAnswerOverhead;
    return bytes;
}

size_t HiveReadCache::EntryHash::operator()(const Entry& entry) const
{
    size_t hash = std::hash<std::string_view>()(entry.sortKey);
    hash ^= std::hash<int64_t>()(entry.key) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash ^ static_cast<size_t>(entry.lookup);
}

size_t HiveReadCache::Size() const
{
    std::lock_guard guard(lock_);
    return answers_.size();
}

void HiveReadCache::Enable(bool enabled)
{
    std::lock_guard guard(lock_);
    enabled_.store(enabled, std::memory_order_relaxed);
    Drop();
}

void HiveReadCache::Drop()
{
    answers_.clear();
    bytes_ = 0;
}

// Answers read at another write count are dropped whole. A reader whose
// count is older than the tag (it started before a write another thread has since
// seen) retags the memory back; the next read then drops its answer.
void HiveReadCache::Retag(uint64_t writeCount)
{
    if (tag_ != writeCount) {
        Drop();
        tag_ = writeCount;
    }
}

HiveAnswerPtr HiveReadCache::Find(uint64_t writeCount, const Entry& entry)
{
    std::lock_guard guard(lock_);
    Retag(writeCount);
    auto it = answers_.find(entry);
    return it == answers_.end() ? nullptr : it->second;
}

HiveAnswerPtr HiveReadCache::Known(HiveLookup lookup, int64_t key, std::string sortKey)
{
    std::optional<uint64_t> writeCount = Keeping() ? Quiet() : std::nullopt;
    return writeCount ? Find(*writeCount, Entry{key, lookup, std::move(sortKey)}) : nullptr;
}

std::optional<uint64_t> HiveReadCache::Quiet() const
{
    return hive_.WriteCount().Quiet();
}

bool HiveReadCache::Fresh() const
{
    return !hive_.InReadTransaction();
}

void HiveReadCache::BeginSnapshot()
{
    std::optional<uint64_t> writeCount = Quiet();
    std::lock_guard guard(lock_);
    inSnapshot_ = true;
    snapshot_ = writeCount;
}

void HiveReadCache::EndSnapshot()
{
    std::lock_guard guard(lock_);
    inSnapshot_ = false;
}

// An answer read in a read transaction that was already open may be older
// than the write count: it is kept only when the transaction is a snapshot
// that began at this count. (A statement left stepping keeps a read
// transaction open too, which is why this asks the connection.)
void HiveReadCache::Put(uint64_t writeCount, bool fresh, Entry entry, const HiveAnswerPtr& answer)
{
    if (!Lasting(answer->error))
        return;
    size_t cost = entry.sortKey.size() + answer->Bytes() + kAnswerOverhead;
    if (cost > kMaxBytes)
        return;
    std::lock_guard guard(lock_);
    if (!fresh && !(inSnapshot_ && snapshot_ == writeCount))
        return;
    Retag(writeCount);
    if (bytes_ + cost > kMaxBytes)
        Drop();
    if (answers_.emplace(std::move(entry), answer).second)
        bytes_ += cost;
}

}  // namespace ce
