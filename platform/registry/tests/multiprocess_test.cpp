// Several processes on one hive: the registry_writer helper runs as a
// separate program (fork and exec), with its own SQLite connection.
#include "registry_fixture.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

using MultiProcessTest = RegistryTableTest;

// Starts the helper; its stdout is read through *output when given.
pid_t StartWriter(const std::string& key, int count, int* output = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (output) {
        EXPECT_EQ(pipe(pipeFds), 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::string countText = std::to_string(count);
    char* argv[] = {const_cast<char*>(REGISTRY_WRITER), const_cast<char*>(key.c_str()), countText.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, REGISTRY_WRITER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeFds[1]);
        *output = pipeFds[0];
    }
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DWORD ValueCount(const char16_t* path)
{
    HKEY key = nullptr;
    DWORD values = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
        RegCloseKey(key);
    }
    return values;
}

// Every value V0..Vlast holds its index.
void ExpectWrites(const char16_t* path, int last)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &key), ERROR_SUCCESS);
    for (int i = 0; i <= last; ++i) {
        std::u16string name = u"V" + Widen(std::to_string(i));
        DWORD value = 0, size = 4;
        ASSERT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS)
            << "V" << i << " of " << last;
        ASSERT_EQ(value, static_cast<DWORD>(i));
    }
    RegCloseKey(key);
}

TEST_P(MultiProcessTest, ConcurrentWritersBothSucceed)
{
    constexpr int kWrites = 300;
    // This process writes too, while the two helpers run.
    HKEY mine = Create(u"Parent");
    pid_t first = StartWriter("First", kWrites);
    pid_t second = StartWriter("Second", kWrites);
    for (int i = 0; i < kWrites; ++i)
        ASSERT_EQ(SetDword(mine, (u"V" + Widen(std::to_string(i))).c_str(), static_cast<DWORD>(i)), ERROR_SUCCESS);
    RegCloseKey(mine);
    EXPECT_EQ(ExitCode(first), 0);
    EXPECT_EQ(ExitCode(second), 0);
    ExpectWrites(u"First", kWrites - 1);
    ExpectWrites(u"Second", kWrites - 1);
    ExpectWrites(u"Parent", kWrites - 1);
    EXPECT_EQ(ValueCount(u"Shared"), 2u * kWrites);
}

// This process's remembered answers (a missing value, a missing key) give
// way at once to another process's writes.
TEST_P(MultiProcessTest, ReadsSeeWritesOfAnotherProcessAtOnce)
{
    HKEY key = Create(u"Seen");
    HKEY shared = nullptr;
    LONG error = ERROR_SUCCESS;
    for (int pass = 0; pass < 2; ++pass) {
        Read(key, u"V0", nullptr, &error);
        ASSERT_EQ(error, ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, 0, &shared), ERROR_FILE_NOT_FOUND);
    }
    ASSERT_EQ(ExitCode(StartWriter("Seen", 1)), 0);
    const std::vector<uint8_t> zero = {0, 0, 0, 0};
    EXPECT_EQ(Read(key, u"V0"), zero) << "a new value";
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, 0, &shared), ERROR_SUCCESS) << "a new key";
    EXPECT_EQ(Read(shared, u"Seen-0"), zero) << "a value of the new key";
    RegCloseKey(shared);
    RegCloseKey(key);
}

std::string IntegrityCheck(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        result = sqlite3_step(statement) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST_P(MultiProcessTest, WriterKilledMidWriteLosesNothingCommitted)
{
    constexpr int kBeforeKill = 200;
    int output = -1;
    pid_t writer = StartWriter("Killed", 0, &output);
    std::string reported;
    int last = -1;
    char buffer[256];
    while (last < kBeforeKill) {
        ssize_t got = read(output, buffer, sizeof(buffer));
        ASSERT_GT(got, 0) << "the writer stopped early";
        reported.append(buffer, static_cast<size_t>(got));
        size_t end = reported.rfind('\n');
        if (end != std::string::npos) {
            size_t start = reported.rfind('\n', end - 1);
            last = std::stoi(reported.substr(start == std::string::npos ? 0 : start + 1));
        }
    }
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFSIGNALED(status));
    // Reports written before the kill are still in the pipe.
    for (ssize_t got; (got = read(output, buffer, sizeof(buffer))) > 0;)
        reported.append(buffer, static_cast<size_t>(got));
    close(output);
    size_t end = reported.rfind('\n');
    size_t start = reported.rfind('\n', end - 1);
    last = std::stoi(reported.substr(start == std::string::npos ? 0 : start + 1));

    EXPECT_EQ(IntegrityCheck(HivePath()), "ok");
    ExpectWrites(u"Killed", last);
    HKEY key = Create(u"AfterTheKill");
    EXPECT_EQ(SetDword(key, u"V", 1), ERROR_SUCCESS) << "the hive is still writable";
    RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(, MultiProcessTest, ::testing::ValuesIn(kReadCaches), ReadCacheName);

}  // namespace
