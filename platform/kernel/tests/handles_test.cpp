#include <ce/ce.h>

#include <gtest/gtest.h>

namespace {

TEST(HandleTest, BadHandlesAnswerInvalidHandle)
{
    HANDLE closed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    HANDLE reused = CreateEventW(nullptr, FALSE, TRUE, nullptr);  // may take the closed one's slot

    struct Row {
        const char* name;
        HANDLE handle;
    };
    const Row rows[] = {
        {"null", nullptr},
        {"closed", closed},
        {"made up", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1234))},
        {"invalid value", INVALID_HANDLE_VALUE},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        EXPECT_FALSE(SetEvent(row.handle)) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(row.handle, 0), WAIT_FAILED) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(row.handle)) << row.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << row.name;
    }
    EXPECT_EQ(WaitForSingleObject(reused, 0), WAIT_OBJECT_0) << "the closed handle did not reach the new object";
    CloseHandle(reused);
}

DWORD WINAPI ReturnSeven(LPVOID)
{
    return 7;
}

TEST(HandleTest, HandleOfAnotherKindIsRefused)
{
    HANDLE thread = CreateThread(nullptr, 0, ReturnSeven, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    SetLastError(0);
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(SetThreadPriority(event, THREAD_PRIORITY_NORMAL), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(HandleTest, LastErrorIsPerThread)
{
    SetLastError(42);
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return GetLastError(); }, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(GetLastError(), 42u);
    CloseHandle(thread);
}

}  // namespace
