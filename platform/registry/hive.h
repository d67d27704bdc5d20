// The device's registry hive: one SQLite connection of this process to the
// database file, its schema and its cache of prepared statements.
//
// Several processes open the same file at once. The write-ahead log lets
// readers go on while one writer commits; the busy timeout makes a writer
// wait for another's transaction instead of failing. Reads repeat much more
// often than anyone writes, so the answers are kept in memory while the
// device-wide write count beside the file says nothing has changed.
#pragma once

#include "registry/hive_write_count.h"
#include "registry/hive_query.h"
#include "registry/hive_read_cache.h"

#include <ce/types.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ce {

// Every statement the registry runs, prepared once per connection.
enum class HiveSql {
    FindChild,
    KeyDepth,
    InsertKey,
    DeleteKey,
    ChildAt,
    Subkeys,
    KeyClass,
    KeyName,
    ChildInfo,
    ValueInfo,
    FindValue,
    Values,
    UpsertValue,
    DeleteValue,
    ValueAt,
    Begin,
    BeginRead,
    Commit,
    Rollback,
    Count,
};

class Hive {
public:
    // Opens (creating an empty hive when the file does not exist) and checks
    // the file. On failure answers null, the error code and a message naming
    // the file.
    static std::unique_ptr<Hive> Open(const std::filesystem::path& path, LONG& error, std::string& message);
    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    HiveWriteCount& WriteCount() { return *writeCount_; }
    HiveReadCache& Cache() { return *cache_; }

    HiveQuery Query(HiveSql sql);

    // Runs a statement without results; answers a registry error code.
    LONG Execute(HiveSql sql);

    // A read (or write) transaction is open: a snapshot, or a statement that
    // has not finished stepping.
    bool InReadTransaction() const;

    // Of the last insert, and the rows the last statement changed.
    int64_t LastInsertId() const;
    int Changes() const;

    // Copies the write-ahead log into the database file.
    LONG Checkpoint();

    // After fork() the child must not touch the parent's connection, not even
    // to close it (closing could remove the log the parent still uses).
    void Abandon();

    // The registry error code for an SQLite result code.
    static LONG ErrorFromSqlite(int code);

private:
    Hive(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    LONG Configure(std::string& message);
    // The file's application id and how many schema objects it has.
    LONG ReadState(int64_t& id, int64_t& objects, std::string& message);
    LONG CheckOrCreateSchema(std::string& message);
    LONG QuickCheck(std::string& message);
    LONG ExecuteText(const char* sql, std::string& message);

    LONG OpenWriteCount(std::string& message);

    std::filesystem::path path_;
    sqlite3* db_;
    std::unique_ptr<HiveWriteCount> writeCount_;
    std::unique_ptr<HiveReadCache> cache_;
    std::array<sqlite3_stmt*, static_cast<size_t>(HiveSql::Count)> statements_{};
};

}  // namespace ce
