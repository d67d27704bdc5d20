// The host object on a device in the test process, with the test plugin
// module installed in the plugins folder and the manual clock: start-up from
// the registry, plugin loading, the services, the panel toggle and reloads
// through the entry point.
#include "HostEntry.h"
#include "HostMessages.h"
#include "RegistryLayout.h"
#include "TabsWindow.h"
#include "test_plugin_host_test.h"

#include "kernel/wait.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vantoro::test {
namespace {

// Once per process: a module file must not be rewritten while it is loaded.
void InstallBrokenModulesOnce()
{
    static const bool installed = [] {
        for (const char* module : {NOCREATE_MODULE_PATH, NULLINSTANCE_MODULE_PATH})
            std::filesystem::copy_file(module,
                                       TestPluginFolderBelow(DeviceFsRoot()) / std::filesystem::path(module).filename());
        return true;
    }();
    (void)installed;
}

// Answers every message box that the host shows while it lives, from a
// thread of its own, and keeps their captions and texts.
class BoxAnswerer {
public:
    BoxAnswerer()
        : thread_([this] {
              while (!stop_) {
                  HWND box = FindWindowW(CEDEV_MESSAGEBOX_CLASS, nullptr);
                  if (!box) {
                      std::this_thread::yield();
                      continue;
                  }
                  if (box != last_) {
                      last_ = box;
                      WCHAR caption[64] = {};
                      GetWindowTextW(box, caption, 64);
                      captions.push_back(ce::ToUtf8(caption));
                  }
                  // Until the box has come to the front the key may go
                  // elsewhere, so it is pressed until the box is gone.
                  CeInjectKey(VK_RETURN, TRUE);
                  CeInjectKey(VK_RETURN, FALSE);
              }
          })
    {
    }
    ~BoxAnswerer()
    {
        stop_ = true;
        thread_.join();
    }
    // Read only after the host call that showed the boxes has returned.
    std::vector<std::string> captions;

private:
    std::atomic<bool> stop_{false};
    HWND last_ = nullptr;
    std::thread thread_;
};

class HostScenarioTest : public TestPluginHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TestPluginHostTest::SetUp());
        InstallBrokenModulesOnce();
        Command(kTestPluginReset);
    }

    TestPluginCommand Command(TestPluginCommandId id)
    {
        TestPluginCommand command{};
        command.Id = id;
        EXPECT_NE(control_(&command), 0) << "command " << id;
        return command;
    }

    static void Item(const char16_t* key, DWORD pluginId = kTestPluginFirstId, COLORREF color = 0,
                     std::u16string assembly = kTestPluginModuleName, bool data = true)
    {
        WriteItem({key, assembly, pluginId, color, data});
    }

    static void Started(HostPtr& host)
    {
        host = NewHost();
        host->StartHost();
    }

    // A value in the "Data" key the host opens for plugin.
    DWORD MarkerThroughDataKey(CVantoroPlugin* plugin)
    {
        HKEY key = reinterpret_cast<HKEY>(1);
        host->OpenPluginDataKey(plugin, &key);
        if (!key)
            return 0;
        DWORD value = 0;
        DWORD size = sizeof(value);
        RegQueryValueExW(key, u"Marker", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return value;
    }

    // The creations and destructions of plugin instances, with their ids.
    std::vector<std::pair<TestPluginCall, INT>> InstanceLife()
    {
        std::vector<std::pair<TestPluginCall, INT>> calls;
        for (const TestPluginLogEntry& entry : Log()) {
            if (entry.Call == kTestPluginCallCreatePluginInstance ||
                entry.Call == kTestPluginCallDestroyPluginInstance)
                calls.emplace_back(entry.Call, entry.PluginId);
        }
        return calls;
    }

    // Whether the entry point closed the single-instance event: a new one
    // then does not exist already.
    static bool InstanceEventClosed()
    {
        SetLastError(0);
        HANDLE instance = CreateEventW(nullptr, FALSE, TRUE, kInstanceEventName);
        const bool closed = GetLastError() != ERROR_ALREADY_EXISTS;
        CloseHandle(instance);
        return closed;
    }

    static void WriteMarker(const char16_t* item, DWORD value)
    {
        HKEY key = nullptr;
        const std::u16string path =
            std::u16string(kSettingsKeyPath) + u"\\" + kItemsKeyName + u"\\" + item + u"\\" + kItemDataKeyName;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, u"Marker", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
};

TEST_F(HostScenarioTest, StartUpFromTheSettings)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char16_t*, DWORD>> values;  // empty: no settings key at all
        bool key;
        HostSettings expected;
        INT cellHeight;  // on the 480 x 640 device
    };
    const Row rows[] = {
        {"no settings key: small tabs, left, auto-close off, animations on", {}, false, {false, true, 0, 0}, 106},
        {"key with only TabSize 2: large, left, both switches off", {{kTabSizeValue, 2}}, true, {false, false, 2, 0},
         160},
        {"TabSize 5 behaves as 2", {{kTabSizeValue, 5}}, true, {false, false, 5, 0}, 160},
        {"TabSize 1", {{kTabSizeValue, 1}}, true, {false, false, 1, 0}, 128},
        {"auto-close keeps the strip hidden", {{kAutoCloseValue, 7}, {kEnableScrollAnimationValue, 1}}, true,
         {true, true, 0, 0}, 106},
        {"right edge", {{kTabAlignmentValue, 1}}, true, {false, false, 0, 1}, 106},
    };
    for (const Row& row : rows) {
        ClearSettings();
        if (row.key)
            WriteSetting(kDisabledValue, 0);
        for (const auto& [name, value] : row.values)
            WriteSetting(name, value);
        host = NewHost();
        EXPECT_EQ(host->settings, row.expected) << row.name;
        EXPECT_EQ(host->metrics.cellHeight, row.cellHeight) << row.name;
        EXPECT_EQ(host->currentPage, -1) << row.name;
        EXPECT_EQ(host->panelIdleEvent, nullptr) << row.name << ": no events before the start";
        EXPECT_EQ(host->worker.Thread(), nullptr) << row.name;
        ASSERT_TRUE(IsWindow(host->tabsWindow)) << row.name;
        EXPECT_FALSE(IsWindowVisible(host->tabsWindow)) << row.name;
        EXPECT_FALSE(IsWindowVisible(host->contentWindow)) << row.name;
        EXPECT_EQ(g_host, host.get()) << row.name;
        host->StartHost();
        EXPECT_EQ(IsWindowVisible(host->tabsWindow) != FALSE, !row.expected.autoClose) << row.name;
        EXPECT_FALSE(IsWindowVisible(host->contentWindow)) << row.name;
        EXPECT_EQ(WaitForSingleObject(host->panelIdleEvent, 0), WAIT_OBJECT_0) << row.name << ": panel idle";
        EXPECT_EQ(WaitForSingleObject(host->worker.CancelEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << row.name;
        EXPECT_EQ(WaitForSingleObject(host->worker.ReadyEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << row.name;
        EXPECT_NE(host->worker.Thread(), nullptr) << row.name;
        EXPECT_EQ(GetThreadPriority(host->worker.Thread()), THREAD_PRIORITY_BELOW_NORMAL) << row.name;
        host.reset();
    }
}

TEST_F(HostScenarioTest, TheStripIsLaidOutBesideThePanel)
{
    Item(u"0");
    Item(u"1");
    WriteSetting(kTabSizeValue, 2);
    Started(host);
    RECT strip{};
    GetWindowRect(host->tabsWindow, &strip);
    // 480 x 640 below a taskbar of 52 pixels: 32 wide, 270 high, centred in 588.
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.right - strip.left, 32);
    EXPECT_EQ(strip.bottom - strip.top, 270);
    EXPECT_EQ(strip.top, (host->metrics.usableHeight - 270) / 2);
    EXPECT_EQ(host->tabStrip.tabCount, 2);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
}

TEST_F(HostScenarioTest, ItemsLoadInNumericOrderWithTheirOwnIdsColoursAndDataKeys)
{
    Item(u"10", 3, 0x0000FF);
    Item(u"0", 1, 0x00FF00);
    Item(u"2", 2, 0xFF0000);
    WriteMarker(u"10", 1010);
    WriteMarker(u"0", 1000);
    WriteMarker(u"2", 1002);
    host = NewHost();
    ASSERT_EQ(host->plugins.size(), 3u);
    EXPECT_EQ(host->pluginItems, (std::vector<INT>{0, 2, 10}));
    const auto creates = Calls(kTestPluginCallCreatePluginInstance);
    ASSERT_EQ(creates.size(), 3u);
    const INT ids[] = {1, 2, 3};
    const COLORREF colours[] = {0x00FF00, 0xFF0000, 0x0000FF};
    const DWORD markers[] = {1000, 1002, 1010};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(creates[i].Instance, host->plugins[i]) << "tab " << i;
        EXPECT_EQ(creates[i].PluginId, ids[i]) << "tab " << i;
        EXPECT_EQ(creates[i].Host, static_cast<::CVantoro*>(host.get())) << "tab " << i;
        EXPECT_NE(creates[i].Key, nullptr) << "tab " << i << ": the Data key during the call";
        EXPECT_EQ(creates[i].CellWidth, host->metrics.cellWidth) << "tab " << i;
        EXPECT_EQ(creates[i].CellHeight, host->metrics.cellHeight) << "tab " << i;
        EXPECT_EQ(host->plugins[i]->Color, colours[i]) << "tab " << i;
        EXPECT_EQ(MarkerThroughDataKey(host->plugins[i]), markers[i]) << "tab " << i;
    }
    EXPECT_EQ(host->plugins[0]->Module, host->plugins[2]->Module) << "one module, loaded once";
    CVantoroPlugin stranger{};
    HKEY key = reinterpret_cast<HKEY>(1);
    host->OpenPluginDataKey(&stranger, &key);
    EXPECT_EQ(key, nullptr) << "a plugin the host does not hold gets no key";
}

TEST_F(HostScenarioTest, AMissingModuleBetweenTwoGoodOnesLeavesTheOthersWithTheirOwnKeys)
{
    Item(u"0", 1);
    Item(u"1", 1, 0, u"missing.dll");
    Item(u"2", 2);
    WriteMarker(u"0", 7);
    WriteMarker(u"2", 9);
    std::vector<std::string> boxes;
    {
        BoxAnswerer answerer;
        host = NewHost();
        boxes = answerer.captions;
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"Vantoro"}) << "one \"Error Loading Plugin\" box";
    ASSERT_EQ(host->plugins.size(), 2u);
    EXPECT_EQ(host->pluginItems, (std::vector<INT>{0, 2}));
    EXPECT_EQ(MarkerThroughDataKey(host->plugins[1]), 9u) << "the second plugin opens item 2's key, not item 1's";
    EXPECT_EQ(Calls(kTestPluginCallCreatePluginInstance).size(), 2u);
}

TEST_F(HostScenarioTest, ItemsThatDoNotLoad)
{
    struct Row {
        const char* name;
        std::u16string assembly;
        bool data;  // without it the item is skipped silently; with it, each row shows one box
    };
    const std::u16string escaping = u"..\\plugins\\" + std::u16string(kTestPluginModuleName);
    const Row rows[] = {
        {"no Data key", kTestPluginModuleName, false},
        {"no Assembly", u"", true},
        {"a relative path out of the folder", escaping, true},
        {"the full device path", std::u16string(kVantoroPluginsFolder) + kTestPluginModuleName, true},
        {"a forward slash", u"./" + std::u16string(kTestPluginModuleName), true},
        {"a drive", u"c:" + std::u16string(kTestPluginModuleName), true},
        {"two dots in the name", u"test..plugin.dll", true},
        {"100 characters", std::u16string(96, u'x') + u".dll", true},
        {"a module without CreatePluginInstance", u"nocreate.dll", true},
        {"a CreatePluginInstance that leaves the instance null", u"nullinstance.dll", true},
        {"a link in the folder to a module elsewhere", u"linked.dll", true},
    };
    // The test plugin again, outside the plugins folder, and a link to it
    // from inside.
    const std::filesystem::path folder = TestPluginFolderBelow(DeviceFsRoot());
    const std::filesystem::path elsewhere = DeviceFsRoot() / "windows" / "elsewhere.dll";
    std::filesystem::create_directories(elsewhere.parent_path());
    std::filesystem::copy_file(folder / ce::ToUtf8(kTestPluginModuleName), elsewhere,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(folder / "linked.dll");
    std::filesystem::create_symlink(elsewhere, folder / "linked.dll");
    for (const Row& row : rows) {
        ClearSettings();
        Command(kTestPluginClearLog);
        Item(u"0", 1, 0, row.assembly, row.data);
        size_t boxes = 0;
        {
            BoxAnswerer answerer;
            host = NewHost();
            boxes = answerer.captions.size();
        }
        EXPECT_EQ(boxes, row.data ? 1u : 0u) << row.name;
        EXPECT_TRUE(host->plugins.empty()) << row.name;
        EXPECT_TRUE(Calls(kTestPluginCallCreatePluginInstance).empty()) << row.name;
        host.reset();
    }
}

TEST_F(HostScenarioTest, ActivateTogglesThePanel)
{
    Item(u"0");
    Item(u"1");
    WriteSetting(kAutoCloseValue, 1);
    Started(host);
    EXPECT_FALSE(IsWindowVisible(host->tabsWindow));
    host->Activate(0);
    EXPECT_TRUE(IsWindowVisible(host->tabsWindow)) << "the strip shows itself";
    EXPECT_EQ(host->tabStrip.selectedTab, 0);
    CeRunUntilIdle(10);  // the strip's poll finds the panel idle
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, 0);
    EXPECT_EQ(host->worker.CurrentPlugin(), host->plugins[0]);
    host->Activate(0);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_FALSE(IsWindowVisible(host->tabsWindow)) << "auto-close hides the strip with the panel";
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
    host->Activate(0);
    CeRunUntilIdle(10);
    EXPECT_TRUE(IsWindowVisible(host->tabsWindow));
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, 0);
}

TEST_F(HostScenarioTest, ActivateWithoutPluginsShowsAnEmptyStripAndNoPage)
{
    WriteSetting(kAutoCloseValue, 1);
    Started(host);
    host->Activate(0);
    CeRunUntilIdle(10);
    EXPECT_TRUE(IsWindowVisible(host->tabsWindow));
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(host->worker.Request(), nullptr);
}

TEST_F(HostScenarioTest, ARebuiltHostHasFreshEventsAndNoOldWorker)
{
    Item(u"0");
    const size_t others = ce::BlockedThreadCount();
    auto workerWaiting = [&] {
        while (ce::BlockedThreadCount() != others + 1)
            std::this_thread::yield();
    };
    Started(host);
    host->Activate(0);
    CeRunUntilIdle(10);
    ASSERT_NE(host->worker.Request(), nullptr) << "a page was opened";
    host.reset();
    EXPECT_EQ(ce::BlockedThreadCount(), others) << "the old worker has ended";
    Started(host);
    workerWaiting();
    EXPECT_EQ(WaitForSingleObject(host->panelIdleEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(host->worker.CancelEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(host->worker.ReadyEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(host->worker.Request(), nullptr);
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(Calls(kTestPluginCallDestroyPluginInstance).size(), 1u);
}

// The entry point on this thread: the messages are queued before it runs,
// so the loop meets a reload, a toggle and then WM_QUIT.
TEST_F(HostScenarioTest, TheLoopReloadsInOrderAndEndsWithZeroOnQuit)
{
    Item(u"0", 1);
    Item(u"1", 2);
    Item(u"2", 3);
    PostThreadMessageW(GetCurrentThreadId(), UM_RELOAD, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), UM_ACTIVATE, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), kExitLoopEnded);
    std::vector<std::pair<TestPluginCall, INT>> calls;
    for (const TestPluginLogEntry& entry : Log()) {
        if (entry.Call == kTestPluginCallCreatePluginInstance || entry.Call == kTestPluginCallDestroyPluginInstance)
            calls.emplace_back(entry.Call, entry.PluginId);
    }
    const auto create = kTestPluginCallCreatePluginInstance;
    const auto destroy = kTestPluginCallDestroyPluginInstance;
    const std::vector<std::pair<TestPluginCall, INT>> expected = {
        {create, 1}, {create, 2}, {create, 3},     // start
        {destroy, 1}, {destroy, 2}, {destroy, 3},  // reload: the old instances in tab order
        {create, 1}, {create, 2}, {create, 3},     // then the new ones in item order
        {destroy, 1}, {destroy, 2}, {destroy, 3},  // the end after WM_QUIT
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(FindWindowW(kTabsWindowClass, nullptr), nullptr) << "the windows went with the host";
    SetLastError(0);
    HANDLE instance = CreateEventW(nullptr, FALSE, TRUE, kInstanceEventName);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "the instance event was closed";
    CloseHandle(instance);
}

// A tab strip class whose windows refuse to be created.
LRESULT CALLBACK RefuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_CREATE ? -1 : DefWindowProcW(window, message, wParam, lParam);
}

// A host object that cannot make its windows is torn down at once: the entry
// point ends with its exit code, the plugins it loaded are unloaded and no
// window or instance event stays behind.
TEST_F(HostScenarioTest, AHostThatCannotMakeItsWindowsEndsWithItsExitCode)
{
    Item(u"0", 1);
    // An earlier host left the class registered; no window of it is left.
    UnregisterClassW(kTabsWindowClass, nullptr);
    WNDCLASSW refusing{};
    refusing.lpfnWndProc = RefuseCreation;
    refusing.lpszClassName = kTabsWindowClass;
    ASSERT_NE(RegisterClassW(&refusing), 0);
    // Should a loop run after all, this ends it with another code.
    PostQuitMessage(0);
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    UnregisterClassW(kTabsWindowClass, nullptr);
    PumpPending();
    EXPECT_EQ(result, kExitHostNotBuilt);
    const std::vector<std::pair<TestPluginCall, INT>> expected = {{kTestPluginCallCreatePluginInstance, 1},
                                                                  {kTestPluginCallDestroyPluginInstance, 1}};
    EXPECT_EQ(InstanceLife(), expected);
    EXPECT_EQ(FindWindowW(kContentWindowClass, nullptr), nullptr) << "the content window went with the host";
    EXPECT_TRUE(InstanceEventClosed());
}

TEST_F(HostScenarioTest, ASecondStartHandsOverToTheRunningCopy)
{
    HANDLE running = CreateEventW(nullptr, FALSE, TRUE, kInstanceEventName);
    ASSERT_NE(running, nullptr);
    // A copy that is still starting has no strip: nothing is posted.
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), kExitAlreadyRunning);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, UM_ACTIVATE, UM_ACTIVATE, PM_REMOVE));
    Started(host);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), kExitAlreadyRunning);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, UM_ACTIVATE, UM_ACTIVATE, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, host->tabsWindow);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);
    CloseHandle(running);
}

// Sent instead of posted, the loop's messages reach the strip's procedure,
// which does nothing with them.
TEST_F(HostScenarioTest, SentLoopMessagesHaveNoEffect)
{
    Item(u"0");
    Started(host);
    SendMessageW(host->tabsWindow, UM_ACTIVATE, 0, 0);
    SendMessageW(host->tabsWindow, UM_RELOAD, 0, 0);
    CeRunUntilIdle(10);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(Calls(kTestPluginCallDestroyPluginInstance).size(), 0u);
}

}  // namespace
}  // namespace vantoro::test
