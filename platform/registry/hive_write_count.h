// The hive's write count, shared by every process of the device through a
// small file beside the hive, mapped into each process. A write transaction
// raises `writers` while it runs and `count` once before it begins and once
// after it ends, so that a reader who saw no writer and the same count
// before and after its read knows that no write came between.
#pragma once

#include <ce/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ce {

class HiveWriteCount {
public:
    // Opens "<hive>.writes", creating it (both words zero) when it is missing.
    // The first process to open it while no other has it open clears
    // `writers`: a count left by a writer that died cannot belong to anyone
    // still running.
    static std::unique_ptr<HiveWriteCount> Open(const std::filesystem::path& hivePath, LONG& error,
                                                    std::string& message);
    ~HiveWriteCount();
    HiveWriteCount(const HiveWriteCount&) = delete;
    HiveWriteCount& operator=(const HiveWriteCount&) = delete;

    // Bracket one write transaction, from before it begins to after it has
    // committed or rolled back.
    void BeginWrite();
    void EndWrite();

    // The count, when no write transaction of any process is running.
    std::optional<uint64_t> Quiet() const;

    uint64_t Count() const { return words_->count.load(); }
    uint64_t Writers() const { return words_->writers.load(); }

private:
    // The file's layout: shared between processes, so only lock-free words.
    struct Words {
        std::atomic<uint64_t> count;
        std::atomic<uint64_t> writers;
    };
    static_assert(std::atomic<uint64_t>::is_always_lock_free);

    HiveWriteCount(int fd, Words* words) : fd_(fd), words_(words) {}

    // Held open for the lock that marks this process as a user of the file.
    int fd_;
    Words* words_;
};

}  // namespace ce
