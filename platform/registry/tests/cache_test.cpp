// The read cache: answers stay right when another connection (standing for
// another process, with its own cache) or this one writes, and reads go to
// the database while a write transaction is, or seems to be, running.
#include "registry_fixture.h"

#include "registry/hive.h"
#include "registry/hive_snapshot.h"
#include "registry/hive_transaction.h"
#include "registry/key_name.h"
#include "registry/key_store.h"

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using ce::Hive;
using ce::HiveAnswerPtr;
using ce::KeyStore;

using CacheTest = RegistryTest;

const int64_t kUser = KeyStore::RootId(HKEY_CURRENT_USER);

std::unique_ptr<Hive> OpenHive(const std::filesystem::path& path)
{
    LONG error = ERROR_SUCCESS;
    std::string message;
    std::unique_ptr<Hive> hive = Hive::Open(path, error, message);
    EXPECT_TRUE(hive) << message;
    return hive;
}

LONG Write(Hive& hive, const std::function<LONG(KeyStore&)>& edit)
{
    ce::HiveTransaction transaction(hive);
    KeyStore store(hive);
    return transaction.Finish(edit(store));
}

LONG StoreDword(KeyStore& store, int64_t key, const char16_t* name, DWORD value)
{
    return store.SetValue(key, name, REG_DWORD, std::span(reinterpret_cast<const uint8_t*>(&value), sizeof(value)));
}

std::string Describe(LONG error, const HiveAnswerPtr& value)
{
    if (error == ERROR_FILE_NOT_FOUND)
        return "missing";
    if (error == ERROR_KEY_DELETED)
        return "deleted";
    if (error != ERROR_SUCCESS || value->data.size() != sizeof(DWORD))
        return "error " + std::to_string(error);
    DWORD number = 0;
    std::memcpy(&number, value->data.data(), sizeof(number));
    return std::to_string(number);
}

// Runs an insert of a row named "C" below key (?1, with its sort key ?2)
// straight on the database, so that no write is counted; answers its result.
int AddBehindTheRegistrysBack(sqlite3* db, const char* sql, int64_t key)
{
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK)
        return SQLITE_ERROR;
    const std::string sortKey = ce::NameSortKey(u"C");
    sqlite3_bind_int64(insert, 1, key);
    sqlite3_bind_blob(insert, 2, sortKey.data(), static_cast<int>(sortKey.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert);
    sqlite3_finalize(insert);
    return rc;
}

// "V" read through the key id the first lookup found, and through the path
// "K" looked up anew: "<old> / <path>".
std::string ReadV(Hive& hive, int64_t oldKey, const char16_t* valueName = u"V")
{
    KeyStore store(hive);
    HiveAnswerPtr value;
    std::string old = Describe(store.FindValue(oldKey, valueName, value), value);
    int64_t key = 0;
    if (LONG error = store.OpenPath(kUser, {u"k"}, key))
        return old + " / no key (" + std::to_string(error) + ")";
    return old + " / " + Describe(store.FindValue(key, valueName, value), value);
}

TEST_F(CacheTest, EveryConnectionSeesEachWriteAtOnce)
{
    std::unique_ptr<Hive> hives[] = {OpenHive(HivePath()), OpenHive(HivePath())};
    ASSERT_TRUE(hives[0] && hives[1]);
    int64_t key = 0;
    bool created = false;
    ASSERT_EQ(Write(*hives[0], [&](KeyStore& store) { return store.CreatePath(kUser, {u"K"}, {}, key, created); }),
              ERROR_SUCCESS);
    struct Row {
        const char* step;
        int writer;  // which connection writes
        std::function<LONG(KeyStore&)> edit;
        LONG result;
        const char* expected;
    };
    int64_t again = 0;
    const Row rows[] = {
        {"nothing written yet", 0, [](KeyStore&) { return ERROR_SUCCESS; }, ERROR_SUCCESS, "missing / missing"},
        {"value created", 0, [&](KeyStore& s) { return StoreDword(s, key, u"V", 1); }, ERROR_SUCCESS, "1 / 1"},
        {"value changed by the other", 1, [&](KeyStore& s) { return StoreDword(s, key, u"v", 2); }, ERROR_SUCCESS,
         "2 / 2"},
        {"value deleted", 0, [&](KeyStore& s) { return s.DeleteValue(key, u"V"); }, ERROR_SUCCESS, "missing / missing"},
        {"value created again", 1, [&](KeyStore& s) { return StoreDword(s, key, u"V", 3); }, ERROR_SUCCESS, "3 / 3"},
        {"key deleted", 1, [&](KeyStore& s) { return s.DeleteKey(key); }, ERROR_SUCCESS, "deleted / no key (2)"},
        {"key created again with the value", 0,
         [&](KeyStore& s) {
             LONG error = s.CreatePath(kUser, {u"K"}, {}, again, created);
             return error ? error : StoreDword(s, again, u"V", 4);
         },
         ERROR_SUCCESS, "deleted / 4"},
        {"a write that fails changes nothing", 1,
         [&](KeyStore& s) {
             StoreDword(s, again, u"V", 5);
             return ERROR_CANTWRITE;
         },
         ERROR_CANTWRITE, "deleted / 4"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Write(*hives[row.writer], row.edit), row.result) << row.step;
        for (int reader = 0; reader < 2; ++reader) {
            // Twice: the second read is answered from memory.
            EXPECT_EQ(ReadV(*hives[reader], key), row.expected) << row.step << ", read by " << reader;
            EXPECT_EQ(ReadV(*hives[reader], key), row.expected) << row.step << ", read again by " << reader;
        }
    }
}

// A change made behind the registry's back (no write counted) shows the
// cache in use; a writer that died inside its transaction leaves `writers`
// raised, and from then on every read asks the database.
TEST_F(CacheTest, AWriterThatNeverFinishedSendsReadsToTheDatabase)
{
    std::unique_ptr<Hive> hive = OpenHive(HivePath());
    ASSERT_TRUE(hive);
    int64_t key = 0;
    bool created = false;
    ASSERT_EQ(Write(*hive,
                    [&](KeyStore& store) {
                        LONG error = store.CreatePath(kUser, {u"K"}, {}, key, created);
                        return error ? error : StoreDword(store, key, u"V", 1);
                    }),
              ERROR_SUCCESS);
    ASSERT_EQ(ReadV(*hive, key), "1 / 1");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(HivePath().c_str(), &db), SQLITE_OK);
    auto poke = [db](int value) {
        std::string sql = "UPDATE vals SET data = x'0" + std::to_string(value) + "000000'";
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(poke(2), SQLITE_OK);
    EXPECT_EQ(ReadV(*hive, key), "1 / 1") << "the answer came from memory";

    hive->WriteCount().BeginWrite();
    EXPECT_EQ(ReadV(*hive, key), "2 / 2");
    ASSERT_EQ(poke(3), SQLITE_OK);
    EXPECT_EQ(ReadV(*hive, key), "3 / 3");
    std::unique_ptr<Hive> other = OpenHive(HivePath());
    ASSERT_TRUE(other);
    EXPECT_EQ(ReadV(*other, key), "3 / 3") << "a connection opened later";
    sqlite3_close(db);
}

// The first read of a key brings all its values, when they fit in a list,
// and the key's other reads are answered from them: a value added behind the
// registry's back (no write counted) is not seen until a counted write. Each
// value of a key larger than a list is asked of the database.
TEST_F(CacheTest, AKeysFirstReadAnswersItsOtherReadsFromAListOfItsValues)
{
    std::unique_ptr<Hive> hive = OpenHive(HivePath());
    ASSERT_TRUE(hive);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(HivePath().c_str(), &db), SQLITE_OK);
    struct Row {
        const char* name;
        int values;  // named N0, N1, ..., each holding its number
        size_t bytes;  // of the binary value "B" besides them; 0: none
        const char* added;  // "C", read after it was added behind the registry's back
    };
    const Row rows[] = {
        {"no values", 0, 0, "missing"},
        {"as many as a list holds", 256, 0, "missing"},
        {"one more than a list holds", 257, 0, "7"},
        {"data as large as a list holds", 0, 16 * 1024, "missing"},
        {"data a byte larger than a list holds", 0, 16 * 1024 + 1, "7"},
    };
    for (const Row& row : rows) {
        int64_t key = 0;
        bool created = false;
        const std::vector<uint8_t> large(row.bytes, 0x5A);
        ASSERT_EQ(Write(*hive,
                        [&](KeyStore& s) {
                            LONG error = s.CreatePath(kUser, {u"L", ce::FromUtf8(row.name)}, {}, key, created);
                            for (int i = 0; i < row.values && !error; ++i)
                                error = StoreDword(s, key, ce::FromUtf8("N" + std::to_string(i)).c_str(), i);
                            if (row.bytes > 0 && !error)
                                error = s.SetValue(key, u"B", REG_BINARY, large);
                            return error;
                        }),
                  ERROR_SUCCESS)
            << row.name;
        KeyStore store(*hive);
        HiveAnswerPtr value;
        EXPECT_EQ(Describe(store.FindValue(key, u"V", value), value), "missing") << row.name;
        ASSERT_EQ(AddBehindTheRegistrysBack(
                      db, "INSERT INTO vals(key, name, sort_key, type, data) VALUES(?1, 'C', ?2, 4, x'07000000')", key),
                  SQLITE_DONE)
            << row.name;
        EXPECT_EQ(Describe(store.FindValue(key, u"C", value), value), row.added) << row.name;
        if (row.values > 0) {
            EXPECT_EQ(Describe(store.FindValue(key, u"n0", value), value), "0") << row.name << ": a listed value";
        }
        if (row.bytes > 0) {
            ASSERT_EQ(store.FindValue(key, u"b", value), ERROR_SUCCESS) << row.name;
            EXPECT_EQ(value->type, static_cast<DWORD>(REG_BINARY)) << row.name;
            EXPECT_EQ(value->data, large) << row.name;
        }
        ASSERT_EQ(Write(*hive, [&](KeyStore& s) { return StoreDword(s, key, u"W", 1); }), ERROR_SUCCESS);
        EXPECT_EQ(Describe(store.FindValue(key, u"C", value), value), "7") << row.name << ": after a counted write";
        EXPECT_EQ(Describe(store.FindValue(key, u"V", value), value), "missing") << row.name;
    }
    sqlite3_close(db);
}

// After an enumeration, a key's subkeys are opened from the list it brought:
// a subkey added behind the registry's back (no write counted) is not found
// until a counted write. Without an enumeration, or for a key with more
// subkeys than a list holds, an open asks the database.
TEST_F(CacheTest, AnEnumeratedKeysSubkeysAreOpenedFromItsList)
{
    std::unique_ptr<Hive> hive = OpenHive(HivePath());
    ASSERT_TRUE(hive);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(HivePath().c_str(), &db), SQLITE_OK);
    struct Row {
        const char* name;
        int subkeys;  // named S0, S1, ...
        bool enumerated;
        const char* added;  // "C", opened after it was added behind the registry's back
    };
    const Row rows[] = {
        {"enumerated", 3, true, "missing"},
        {"not enumerated", 3, false, "found"},
        {"as many as a list holds", 1024, true, "missing"},
        {"one more than a list holds", 1025, true, "found"},
    };
    auto open = [&](int64_t key, const char16_t* name) {
        int64_t child = 0;
        LONG error = KeyStore(*hive).OpenPath(key, {name}, child);
        return error == ERROR_SUCCESS ? std::string("found")
                                      : error == ERROR_FILE_NOT_FOUND ? "missing" : "error " + std::to_string(error);
    };
    for (const Row& row : rows) {
        int64_t key = 0;
        bool created = false;
        ASSERT_EQ(Write(*hive,
                        [&](KeyStore& s) {
                            LONG error = s.CreatePath(kUser, {u"E", ce::FromUtf8(row.name)}, {}, key, created);
                            for (int i = 0; i < row.subkeys && !error; ++i) {
                                int64_t child = 0;
                                std::u16string name = ce::FromUtf8("S" + std::to_string(i));
                                error = s.CreatePath(key, {name}, {}, child, created);
                            }
                            return error;
                        }),
                  ERROR_SUCCESS)
            << row.name;
        if (row.enumerated) {
            ce::HiveSubkey first;
            ASSERT_EQ(KeyStore(*hive).SubkeyAt(key, 0, first), ERROR_SUCCESS) << row.name;
        }
        EXPECT_EQ(open(key, u"s1"), "found") << row.name;
        ASSERT_EQ(AddBehindTheRegistrysBack(
                      db, "INSERT INTO keys(parent, name, sort_key, class, depth) VALUES(?1, 'C', ?2, x'', 3)", key),
                  SQLITE_DONE)
            << row.name;
        EXPECT_EQ(open(key, u"c"), row.added) << row.name;
        ASSERT_EQ(Write(*hive, [&](KeyStore& s) { return StoreDword(s, key, u"W", 1); }), ERROR_SUCCESS);
        EXPECT_EQ(open(key, u"c"), "found") << row.name << ": after a counted write";
        EXPECT_EQ(open(key, u"d"), "missing") << row.name;
    }
    sqlite3_close(db);
}

// A count left by a writer that died is cleared only once no process that
// could still be writing has the file open: the next first user clears it.
TEST_F(CacheTest, AWriterCountOutlivesItsProcessOnlyUntilTheHiveIsIdle)
{
    using ce::HiveWriteCount;
    LONG error = ERROR_SUCCESS;
    std::string message;
    auto died = HiveWriteCount::Open(HivePath(), error, message);
    ASSERT_TRUE(died) << message;
    died->BeginWrite();
    auto running = HiveWriteCount::Open(HivePath(), error, message);
    ASSERT_TRUE(running) << message;
    EXPECT_EQ(running->Writers(), 1u) << "the writer may still be running";
    died.reset();
    auto another = HiveWriteCount::Open(HivePath(), error, message);
    ASSERT_TRUE(another) << message;
    EXPECT_EQ(another->Writers(), 1u) << "another user has the file open";
    running.reset();
    another.reset();
    auto first = HiveWriteCount::Open(HivePath(), error, message);
    ASSERT_TRUE(first) << message;
    EXPECT_EQ(first->Writers(), 0u);
    EXPECT_TRUE(first->Quiet().has_value());
}

// A read transaction sees the database as it was at its first read; what it
// reads after another connection's write is older than that write and must
// not be remembered as the newer write count's answer. Both a snapshot and a
// statement left stepping hold such a transaction open.
TEST_F(CacheTest, AnswersFromATransactionOlderThanAWriteAreNotKept)
{
    std::unique_ptr<Hive> reader = OpenHive(HivePath());
    std::unique_ptr<Hive> writer = OpenHive(HivePath());
    ASSERT_TRUE(reader && writer);
    int64_t key = 0;
    bool created = false;
    ASSERT_EQ(Write(*writer, [&](KeyStore& s) { return s.CreatePath(kUser, {u"K"}, {}, key, created); }),
              ERROR_SUCCESS);
    struct Row {
        const char* name;
        std::function<std::shared_ptr<void>()> open;
    };
    const Row rows[] = {
        {"snapshot",
         [&]() -> std::shared_ptr<void> {
             auto snapshot = std::make_shared<ce::HiveSnapshot>(*reader);
             EXPECT_EQ(KeyStore(*reader).CheckExists(kUser), ERROR_SUCCESS);
             return snapshot;
         }},
        {"row left stepping",
         [&]() -> std::shared_ptr<void> {
             auto row = std::make_shared<ce::HiveQuery>();
             EXPECT_EQ(KeyStore(*reader).ChildAt(kUser, 0, *row), ERROR_SUCCESS);
             return row;
         }},
    };
    for (const Row& row : rows) {
        Write(*writer, [&](KeyStore& s) { return s.DeleteValue(key, u"V"); });
        ASSERT_EQ(ReadV(*reader, key), "missing / missing") << row.name;
        {
            std::shared_ptr<void> transaction = row.open();
            ASSERT_EQ(Write(*writer, [&](KeyStore& s) { return StoreDword(s, key, u"V", 1); }), ERROR_SUCCESS);
            EXPECT_EQ(ReadV(*reader, key), "missing / missing") << row.name << ": inside, the older state";
        }
        EXPECT_EQ(ReadV(*reader, key), "1 / 1") << row.name << ": after";
    }
}

TEST_F(CacheTest, TheWriteCountIsSharedAndCountsWrites)
{
    std::unique_ptr<Hive> first = OpenHive(HivePath());
    std::unique_ptr<Hive> second = OpenHive(HivePath());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(std::filesystem::exists(HivePath().string() + ".writes"));
    uint64_t before = second->WriteCount().Count();
    ASSERT_EQ(Write(*first, [](KeyStore& s) { return StoreDword(s, kUser, u"V", 1); }), ERROR_SUCCESS);
    EXPECT_EQ(second->WriteCount().Count(), before + 2);
    EXPECT_EQ(second->WriteCount().Writers(), 0u);
    EXPECT_EQ(second->WriteCount().Quiet(), before + 2);
}

// Switched off, the process's hive keeps no answer, also when it is opened
// again; switched on, a read is kept.
TEST_F(CacheTest, TheReadCacheCanBeSwitchedOff)
{
    HKEY key = Create(u"K");
    ASSERT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    auto kept = [] {
        ce::HiveSession session;
        return session.Error() ? size_t(99) : session.Get().Cache().Size();
    };
    struct Row {
        const char* step;
        bool use;
        bool reopen;
        bool anyKept;
    };
    const Row rows[] = {
        {"on", true, false, true},
        {"off drops what was kept", false, false, false},
        {"off for a hive opened later", false, true, false},
        {"on again", true, false, true},
    };
    for (const Row& row : rows) {
        if (row.reopen)
            ce::HiveSession::CloseHive();
        ce::HiveSession::UseReadCache(row.use);
        DWORD value = 0;
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"K", u"V", &value), S_OK) << row.step;
        EXPECT_EQ(kept() > 0, row.anyKept) << row.step;
    }
    ce::HiveSession::UseReadCache(true);
}

}  // namespace
