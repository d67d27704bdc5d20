// The real vantoro.exe on a real device server: one copy runs, a second start
// hands over to it and ends with -2.
#include "HostEntry.h"
#include "HostMessages.h"
#include "RegistryLayout.h"
#include "settings_writer.h"
#include "testplugin_install.h"
#include "server/tests/real_device.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Child = cedev::test::ChildProcess;

constexpr const char* kProgramDevicePath = "\\program files\\kelvastra\\vantoro\\vantoro.exe";

using cedev::test::RealDevice;

[[maybe_unused]] auto* const g_device = ::testing::AddGlobalTestEnvironment(new RealDevice);

std::unique_ptr<Child> StartHostProgram()
{
    return std::make_unique<Child>(std::vector<std::string>{VANTORO_EXE_PATH},
                                   [] { setenv(CEDEV_PROGRAM_ENV, kProgramDevicePath, 1); });
}

// Writes one plugin item with the test plugin, so that the strip has a band.
void InstallOneItem()
{
    InstallTestPlugin(std::filesystem::path(RealDevice::directory) / "fs");
    ASSERT_TRUE(vantoro::test::StoreItem({u"0", kTestPluginModuleName}));
}

// The running copy's tab strip, once it exists.
HWND WaitForStrip()
{
    HWND strip = nullptr;
    while (!(strip = FindWindowW(kTabsWindowClass, nullptr)))
        std::this_thread::yield();
    return strip;
}

// Until no host's strip is left on the device. A killed host's socket is
// closed when its process is reaped, but the server forgets its windows and
// its device-wide names a moment later, in one step; a host started before
// that would find the old copy's name and end as a second start.
void WaitUntilNoHost()
{
    while (FindWindowW(kTabsWindowClass, nullptr))
        std::this_thread::yield();
}

// Whether the strip has a band selected: UM_TABS_CANSTEP with step 0 asks
// whether the selection itself is a valid band.
bool HasSelection(HWND strip)
{
    return SendMessageW(strip, UM_TABS_CANSTEP, 0, 0) != 0;
}

TEST(HostMultiProcessTest, ASecondStartEndsWithMinusTwoAndTheFirstTogglesItsPanel)
{
    InstallOneItem();
    WaitUntilNoHost();
    auto first = StartHostProgram();
    HWND strip = WaitForStrip();
    EXPECT_FALSE(HasSelection(strip)) << "no page is open after the start";
    auto second = StartHostProgram();
    EXPECT_EQ(second->Wait(), kExitAlreadyRunning);
    // UM_ACTIVATE opens the panel on the first page: the strip selects band 0.
    while (!HasSelection(strip))
        std::this_thread::yield();
    EXPECT_TRUE(first->Running());
    EXPECT_EQ(FindWindowW(kTabsWindowClass, nullptr), strip) << "still one host";
}

// Two starts at once, before either has a strip: exactly one runs.
TEST(HostMultiProcessTest, TwoQuickStartsLeaveOneRunningCopy)
{
    WaitUntilNoHost();
    auto a = StartHostProgram();
    auto b = StartHostProgram();
    WaitForStrip();
    // One of them has ended with -2, the other runs on.
    std::unique_ptr<Child>* ended = nullptr;
    while (!ended) {
        if (!a->Running())
            ended = &a;
        else if (!b->Running())
            ended = &b;
        else
            std::this_thread::yield();
    }
    EXPECT_EQ((*ended)->Wait(), kExitAlreadyRunning);
    std::unique_ptr<Child>& survivor = ended == &a ? b : a;
    EXPECT_TRUE(survivor->Running());
    EXPECT_NE(FindWindowW(kTabsWindowClass, nullptr), nullptr);
}

}  // namespace
