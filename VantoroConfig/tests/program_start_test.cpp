// The program start: after the sheet, exactly one of terminate, reload,
// start or nothing, with real device programs where a process is involved.
#include "HostControl.h"
#include "HostMessages.h"
#include "sheet_driver.h"

#include <atomic>
#include <filesystem>

namespace vantoro::test {
namespace {

// The posted UM_RELOADs a stand-in for the host's tab strip received.
std::atomic<int> g_reloads{0};

LRESULT CALLBACK StandInStrip(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_RELOAD)
        ++g_reloads;
    return DefWindowProcW(window, message, wParam, lParam);
}

int CountProcesses(LPCWSTR exeName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        count += _wcsicmp(entry.szExeFile, exeName) == 0;
    CloseToolhelp32Snapshot(snapshot);
    return count;
}

class ProgramStartTest : public AppletTest {
protected:
    void SetUp() override
    {
        AppletTest::SetUp();
        g_reloads = 0;
        // The real host, where the program start would start it.
        Install(VANTORO_EXE_PATH, "program files/kelvastra/vantoro/vantoro.exe");
    }
    void TearDown() override
    {
        EndAll(kHostExeName);
        AppletTest::TearDown();
    }
    static std::filesystem::path Fs() { return std::filesystem::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs"; }
    static void Install(const char* built, const char* devicePath)
    {
        const auto to = Fs() / devicePath;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(built, to, std::filesystem::copy_options::overwrite_existing);
    }
    // Every running process of that file name, ended and waited for.
    static void EndAll(LPCWSTR exeName)
    {
        while (DWORD id = FindProcessByName(exeName)) {
            HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
            ASSERT_NE(process, nullptr);
            TerminateProcess(process, 0);
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
        }
    }
    // A window of the host's strip class in this process.
    HWND StandInForTheStrip()
    {
        WNDCLASSW strip{};
        strip.lpfnWndProc = StandInStrip;
        strip.lpszClassName = kTabsWindowClass;
        RegisterClassW(&strip);
        return Keep(CreateWindowExW(0, kTabsWindowClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr));
    }
    // The program start with the sheet closed by "ok" at once.
    void RunProgramStart()
    {
        Step([] { PressOk(); });
        EXPECT_EQ(AppletMain(), 0);
        ASSERT_TRUE(CeWaitDeviceIdle(10000));
        ce::test::Settle();
    }
};

// The running process is found whatever the letter case of its file name.
TEST_F(ProgramStartTest, DisabledEndsTheRunningHostAndPostsNothing)
{
    Install(CEDEV_PROBE_PATH, "windows/VANTORO.EXE");
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS;
    start.lpFile = u"\\windows\\VANTORO.EXE";
    start.lpParameters = u"window RunningHost 0 0 20 20 0xF800";
    ASSERT_TRUE(ShellExecuteExW(&start));
    ASSERT_TRUE(CeWaitDeviceIdle(10000));
    ASSERT_NE(FindProcessByName(u"vantoro.exe"), 0u);
    StandInForTheStrip();
    ASSERT_TRUE(StoreSetting(kDisabledValue, 1));
    RunProgramStart();
    EXPECT_EQ(WaitForSingleObject(start.hProcess, 10000), WAIT_OBJECT_0) << "terminated";
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(start.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(start.hProcess);
    EXPECT_EQ(g_reloads, 0);
    EXPECT_EQ(CountProcesses(kHostExeName), 0) << "nor started";
}

TEST_F(ProgramStartTest, DisabledWithNoHostRunningDoesNothing)
{
    ASSERT_TRUE(StoreSetting(kDisabledValue, 1));
    RunProgramStart();
    EXPECT_EQ(CountProcesses(kHostExeName), 0);
    EXPECT_EQ(FindWindowW(kTabsWindowClass, nullptr), nullptr);
}

TEST_F(ProgramStartTest, ARunningHostIsAskedToReloadExactlyOnce)
{
    StandInForTheStrip();
    RunProgramStart();
    EXPECT_EQ(g_reloads, 1);
    EXPECT_EQ(CountProcesses(kHostExeName), 0) << "not started";
}

TEST_F(ProgramStartTest, WithoutAStripTheHostIsStartedOnce)
{
    RunProgramStart();
    EXPECT_EQ(CountProcesses(kHostExeName), 1);
    EXPECT_NE(FindWindowW(kTabsWindowClass, nullptr), nullptr) << "the started host shows its strip";
}

// A missing key or value reads as 0 and reports why.
TEST_F(ProgramStartTest, ReadSettingDwordStartsAtZero)
{
    DWORD value = 7;
    EXPECT_EQ(ReadSettingDword(kDisabledValue, &value), ERROR_FILE_NOT_FOUND) << "no key";
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(StoreSetting(kTabSizeValue, 2));
    value = 7;
    EXPECT_EQ(ReadSettingDword(kDisabledValue, &value), ERROR_FILE_NOT_FOUND) << "no value";
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ReadSettingDword(kTabSizeValue, &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
}

}  // namespace
}  // namespace vantoro::test
