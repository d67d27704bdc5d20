// This process's memory of read answers from one hive connection: which
// child a key has under a name, and what a value holds. An answer is used
// only while the device-wide write count is the one read before the answer
// came from the database and no write transaction of any process is running;
// otherwise the database answers.
#pragma once

#include <ce/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

class Hive;

enum class HiveLookup : uint8_t {
    Child,
    Value,
    Subkeys,
    Values,
};

// A subkey as an enumeration tells it, with its folded name and its id, by
// which opening a key of an enumerated parent finds it.
struct HiveSubkey {
    std::u16string name;
    std::u16string keyClass;
    std::string sortKey;
    int64_t id = 0;
};

struct HiveAnswer;
using HiveAnswerPtr = std::shared_ptr<const HiveAnswer>;
// A value of a key's list: its folded name (sort key) and its answer.
using HiveListedValue = std::pair<std::string, HiveAnswerPtr>;

// ERROR_SUCCESS with the child's id, the value's type and bytes, the key's
// first subkeys in name order, or its values by folded name (sort key) in
// byte order (the lists whole when complete); or the error the database gave
// (no such child or value, the key deleted).
struct HiveAnswer {
    LONG error = 0;
    int64_t child = 0;
    DWORD type = 0;
    std::vector<uint8_t> data;
    std::vector<HiveSubkey> subkeys;
    std::vector<HiveListedValue> values;
    bool complete = false;

    // Of names and data held, for the cache's budget.
    size_t Bytes() const;
};

class HiveReadCache {
public:
    explicit HiveReadCache(Hive& hive) : hive_(hive) {}
    HiveReadCache(const HiveReadCache&) = delete;
    HiveReadCache& operator=(const HiveReadCache&) = delete;

    // The answer from memory alone; null when none is kept or none may be
    // used now.
    HiveAnswerPtr Known(HiveLookup lookup, int64_t key, std::string sortKey);

    // The answer for the key's child or value of the folded name (its sort
    // key), from memory or else from load(), which reads the database.
    template <class Load>
    HiveAnswerPtr Read(HiveLookup lookup, int64_t key, std::string sortKey, Load load)
    {
        if (!enabled_.load(std::memory_order_relaxed))
            return std::make_shared<const HiveAnswer>(load(sortKey));
        // Read before the database is: a write that lands during the read
        // changes the write count, so the answer is never used.
        std::optional<uint64_t> writeCount = Quiet();
        Entry entry{key, lookup, std::move(sortKey)};
        if (writeCount) {
            if (HiveAnswerPtr answer = Find(*writeCount, entry))
                return answer;
        }
        bool fresh = Fresh();
        auto answer = std::make_shared<const HiveAnswer>(load(entry.sortKey));
        if (writeCount)
            Put(*writeCount, fresh, std::move(entry), answer);
        return answer;
    }

    // A read transaction over several lookups answers from the database as
    // it was when the transaction began, possibly before a write that came
    // since: its answers are kept only while the write count is the one read
    // before it began.
    void BeginSnapshot();
    void EndSnapshot();

    size_t Size() const;

    // Switched off, every read asks the database and nothing is kept; the
    // tests run the registry's tables both ways.
    void Enable(bool enabled);
    // Whether an answer read now could be kept: the cache is on and no write
    // transaction of any process is running.
    bool Keeping() const { return enabled_.load(std::memory_order_relaxed) && Quiet().has_value(); }

private:
    struct Entry {
        int64_t key;
        HiveLookup lookup;
        std::string sortKey;
        bool operator==(const Entry&) const = default;
    };
    struct EntryHash {
        size_t operator()(const Entry& entry) const;
    };

    std::optional<uint64_t> Quiet() const;
    // No read transaction is open on the connection: the load's reads begin
    // one, after the write count was read.
    bool Fresh() const;
    HiveAnswerPtr Find(uint64_t writeCount, const Entry& entry);
    void Put(uint64_t writeCount, bool fresh, Entry entry, const HiveAnswerPtr& answer);
    void Retag(uint64_t writeCount);
    void Drop();

    Hive& hive_;
    std::atomic<bool> enabled_ = true;
    mutable std::mutex lock_;
    // The write count the answers were read at.
    uint64_t tag_ = 0;
    // Of the snapshot open on the connection, if any, read before it began;
    // none when a writer was in then.
    bool inSnapshot_ = false;
    std::optional<uint64_t> snapshot_;
    std::unordered_map<Entry, HiveAnswerPtr, EntryHash> answers_;
    // Of names and data held, with a fixed share per answer for the rest.
    size_t bytes_ = 0;
};

}  // namespace ce
