#include "registry_fixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace {

using HiveTest = RegistryTest;

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HiveTest, FirstUseCreatesTheHiveAndItPersists)
{
    EXPECT_FALSE(std::filesystem::exists(HivePath()));
    HKEY key = Create(u"Persist");
    EXPECT_TRUE(std::filesystem::exists(HivePath()));
    ASSERT_EQ(SetDword(key, u"V", 42), ERROR_SUCCESS);
    RegCloseKey(key);
    ce::HiveSession::CloseHive();

    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"Persist", u"V", &value), S_OK);
    EXPECT_EQ(value, 42u);
}

TEST_F(HiveTest, BadHiveFilesAreRefusedAndLeftAlone)
{
    struct Row {
        const char* name;
        std::string contents;
        LONG expected;
    };
    const Row rows[] = {
        {"garbage", std::string(8192, 'x'), ERROR_BADDB},
        {"truncated header", std::string("SQLite format 3") + std::string(200, '\x01'), ERROR_BADDB},
    };
    for (const Row& row : rows) {
        ce::HiveSession::CloseHive();
        { std::ofstream(HivePath(), std::ios::binary | std::ios::trunc) << row.contents; }
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"X", 0, nullptr, 0, 0, nullptr, &key, nullptr), row.expected)
            << row.name;
        DWORD value = 0;
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, nullptr, u"V", &value), HRESULT_FROM_WIN32(row.expected))
            << row.name;
        EXPECT_EQ(Contents(HivePath()), row.contents) << row.name << ": the file was not replaced";
    }
}

TEST_F(HiveTest, AnotherSqliteDatabaseIsNotAHive)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(HivePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"X", 0, 0, &key), ERROR_BADDB);
}

TEST_F(HiveTest, NoDeviceAnswersCantOpen)
{
    unsetenv("CEDEV_DEVICE");
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"X", 0, 0, &key), ERROR_CANTOPEN);
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"V", 1), ERROR_CANTOPEN);
    EXPECT_EQ(RegOpenKeyExW(nullptr, u"X", 0, 0, &key), ERROR_INVALID_HANDLE) << "a bad handle is still bad";
    EXPECT_FALSE(std::filesystem::exists("registry.db")) << "no hive in the working directory";
}

TEST_F(HiveTest, ChangingTheDeviceSwitchesHives)
{
    HKEY key = Create(u"First");
    ASSERT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);

    char pattern[] = "/tmp/ce-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path other = pattern;
    setenv("CEDEV_DEVICE", other.c_str(), 1);
    HKEY probe = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"First", 0, 0, &probe), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(key, u"V", 2), ERROR_KEY_DELETED) << "a handle of the other device's hive is stale";
    RegCloseKey(key);

    setenv("CEDEV_DEVICE", device_.c_str(), 1);
    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"First", u"V", &value), S_OK);
    EXPECT_EQ(value, 1u);
    ce::HiveSession::CloseHive();
    std::filesystem::remove_all(other);
}

// A forked child must not use its parent's connection: it opens the hive
// anew, so the parent's key handles are stale in it, while its own writes
// reach the file and the parent goes on with its connection.
TEST_F(HiveTest, AForkedChildOpensTheHiveAnew)
{
    HKEY key = Create(u"Parent");
    ASSERT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        if (SetDword(key, u"V", 2) != ERROR_KEY_DELETED)
            failures |= 1;
        HKEY own = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Child", 0, nullptr, 0, 0, nullptr, &own, nullptr) ||
            SetDword(own, u"V", 7))
            failures |= 2;
        _exit(failures);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the parent's handle worked in the child; 2: the child could not write";
    EXPECT_EQ(SetDword(key, u"V", 3), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"Child", u"V", &value), S_OK);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

// Key handles are shared between the threads of a process.
TEST_F(HiveTest, ThreadsShareHandles)
{
    HKEY key = Create(u"Threads");
    constexpr int kWrites = 100;
    auto writer = [key](const char16_t* prefix) {
        for (int i = 0; i < kWrites; ++i) {
            std::u16string name = prefix + Widen(std::to_string(i));
            DWORD value = static_cast<DWORD>(i);
            if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4) != ERROR_SUCCESS)
                return false;
            DWORD back = 0, size = 4;
            if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&back), &size) ||
                back != value)
                return false;
        }
        return true;
    };
    bool okA = false, okB = false;
    std::thread a([&] { okA = writer(u"a"); });
    std::thread b([&] { okB = writer(u"b"); });
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 2u * kWrites);
    RegCloseKey(key);
}

}  // namespace
