#include "registry/hive.h"

#include "registry/hive_transaction.h"

#include <ce/errors.h>

#include <sqlite3.h>

#include <string_view>

namespace ce {

namespace {

// Marks the file as a registry hive ("CERG"), so that another SQLite
// database put in its place is refused rather than written into.
constexpr int64_t kApplicationId = 0x43455247;
// How long a writer waits for another process's transaction, in milliseconds.
constexpr int kBusyTimeoutMs = 5000;

// Root keys take the ids of their predefined handles' low bits plus one.
constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    sort_key BLOB NOT NULL,
    class BLOB NOT NULL DEFAULT x'',
    depth INTEGER NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, sort_key);
CREATE TABLE vals(
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    sort_key BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE UNIQUE INDEX vals_by_name ON vals(key, sort_key);
INSERT INTO keys(id, parent, name, sort_key, depth) VALUES
    (1, NULL, 'HKEY_CLASSES_ROOT', x'01', 0),
    (2, NULL, 'HKEY_CURRENT_USER', x'02', 0),
    (3, NULL, 'HKEY_LOCAL_MACHINE', x'03', 0),
    (4, NULL, 'HKEY_USERS', x'04', 0);
)sql";

// Indexed by HiveSql. Names and classes come back as UTF-16; lengths are
// taken from the sort key and the class blob, which count UTF-16 units.
constexpr const char* kStatements[] = {
    "SELECT id FROM keys WHERE parent = ?1 AND sort_key = ?2",
    "SELECT depth FROM keys WHERE id = ?1",
    "INSERT INTO keys(parent, name, sort_key, class, depth) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM keys WHERE id = ?1",
    "SELECT name, class FROM keys WHERE parent = ?1 ORDER BY sort_key LIMIT 1 OFFSET ?2",
    // No row: the key is gone; one row of NULLs: it has no subkeys.
    "SELECT c.name, c.class, c.sort_key, c.id FROM keys AS k LEFT JOIN keys AS c ON c.parent = k.id"
    " WHERE k.id = ?1 ORDER BY c.sort_key LIMIT ?2",
    "SELECT class FROM keys WHERE id = ?1",
    "SELECT name FROM keys WHERE id = ?1",
    "SELECT count(*), coalesce(max(length(sort_key)), 0) / 2, coalesce(max(length(class)), 0) / 2"
    " FROM keys WHERE parent = ?1",
    "SELECT count(*), coalesce(max(length(sort_key)), 0) / 2, coalesce(max(length(data)), 0)"
    " FROM vals WHERE key = ?1",
    // One statement tells a missing value (NULL type) from a deleted key (no
    // row): each statement is a read transaction with its file locks.
    "SELECT vals.type, vals.data FROM keys LEFT JOIN vals ON vals.key = keys.id AND vals.sort_key = ?2"
    " WHERE keys.id = ?1",
    // No row: the key is gone; one row of NULLs: it has no values. The length
    // comes before the data, so that a value too large for a list is not read.
    "SELECT v.sort_key, v.type, length(v.data), v.data FROM keys AS k LEFT JOIN vals AS v ON v.key = k.id"
    " WHERE k.id = ?1 LIMIT ?2",
    "INSERT INTO vals(key, name, sort_key, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key, sort_key) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND sort_key = ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
};
static_assert(std::size(kStatements) == static_cast<size_t>(HiveSql::Count));

}  // namespace

std::unique_ptr<Hive> Hive::Open(const std::filesystem::path& path, LONG& error, std::string& message)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::unique_ptr<Hive> hive(new Hive(path, db));
    if (rc != SQLITE_OK) {
        error = ERROR_CANTOPEN;
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return nullptr;
    }
    error = hive->OpenWriteCount(message);
    if (error == ERROR_SUCCESS)
        error = hive->Configure(message);
    if (error == ERROR_SUCCESS)
        error = hive->CheckOrCreateSchema(message);
    if (error != ERROR_SUCCESS)
        return nullptr;
    return hive;
}

Hive::~Hive()
{
    for (sqlite3_stmt* statement : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

LONG Hive::OpenWriteCount(std::string& message)
{
    LONG error = ERROR_SUCCESS;
    writeCount_ = HiveWriteCount::Open(path_, error, message);
    if (writeCount_)
        cache_ = std::make_unique<HiveReadCache>(*this);
    return error;
}

void Hive::Abandon()
{
    statements_.fill(nullptr);
    db_ = nullptr;
}

LONG Hive::ExecuteText(const char* sql, std::string& message)
{
    char* text = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &text);
    if (rc == SQLITE_OK)
        return ERROR_SUCCESS;
    message = text ? text : sqlite3_errstr(rc);
    sqlite3_free(text);
    return ErrorFromSqlite(rc);
}

// Synchronous NORMAL in WAL mode: a commit survives the death of the process
// (the log is in the kernel's page cache) without an fsync per write; only a
// power loss could drop the last commits, which the emulated device has not.
LONG Hive::Configure(std::string& message)
{
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 0);
    return ExecuteText("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;",
                       message);
}

LONG Hive::ReadState(int64_t& id, int64_t& objects, std::string& message)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT (SELECT application_id FROM pragma_application_id),"
                                " (SELECT count(*) FROM sqlite_master)",
                                -1, &statement, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        id = sqlite3_column_int64(statement, 0);
        objects = sqlite3_column_int64(statement, 1);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        message = sqlite3_errmsg(db_);
    return rc == SQLITE_OK ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

LONG Hive::CheckOrCreateSchema(std::string& message)
{
    int64_t id = 0;
    int64_t objects = 0;
    if (LONG error = ReadState(id, objects, message))
        return error;
    if (id == kApplicationId)
        return QuickCheck(message);
    // Another process may be creating the schema right now: decide again
    // inside the write transaction.
    HiveTransaction transaction(*this);
    if (LONG error = transaction.Error()) {
        message = sqlite3_errmsg(db_);
        return error;
    }
    LONG error = ReadState(id, objects, message);
    if (error == ERROR_SUCCESS && id != kApplicationId) {
        if (objects != 0) {
            message = "not a registry hive";
            error = ERROR_BADDB;
        } else {
            error = ExecuteText(kSchema, message);
            std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
            if (error == ERROR_SUCCESS)
                error = ExecuteText(mark.c_str(), message);
        }
    }
    if (error != ERROR_SUCCESS)
        return transaction.Finish(error);
    if ((error = transaction.Finish(ERROR_SUCCESS)))
        message = sqlite3_errmsg(db_);
    return error;
}

// A damaged page shows now, with the file's name, rather than as a failed
// call somewhere later. The hive is small, so the check is quick.
LONG Hive::QuickCheck(std::string& message)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    LONG error = ERROR_SUCCESS;
    if (rc != SQLITE_ROW) {
        message = sqlite3_errmsg(db_);
        error = ErrorFromSqlite(rc);
    } else if (auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
               !text || std::string_view(text) != "ok") {
        message = std::string("damaged: ") + (text ? text : "");
        error = ERROR_BADDB;
    }
    sqlite3_finalize(statement);
    return error;
}

HiveQuery Hive::Query(HiveSql sql)
{
    sqlite3_stmt*& statement = statements_[static_cast<size_t>(sql)];
    if (!statement) {
        sqlite3_prepare_v3(db_, kStatements[static_cast<size_t>(sql)], -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr);
    }
    return HiveQuery(statement);
}

LONG Hive::Execute(HiveSql sql)
{
    HiveQuery query = Query(sql);
    int rc = query.Step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

bool Hive::InReadTransaction() const
{
    return sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE;
}

int64_t Hive::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Hive::Changes() const
{
    return sqlite3_changes(db_);
}

LONG Hive::Checkpoint()
{
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return rc == SQLITE_OK ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

LONG Hive::ErrorFromSqlite(int code)
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return ERROR_SUCCESS;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERROR_BADDB;
    case SQLITE_CANTOPEN:
        return ERROR_CANTOPEN;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return ERROR_CANTWRITE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

}  // namespace ce
