// The start of a host test that drives the test plugin module on the
// in-process device: the manual clock, no settings, the module installed
// (once per process, as a loaded module file must not be rewritten) and its
// control export at hand. The test makes the host; TearDown ends it.
#pragma once

#include "host_test_support.h"
#include "testplugin_install.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vantoro::test {

inline std::filesystem::path DeviceFsRoot()
{
    return std::filesystem::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs";
}

class TestPluginHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        ClearSettings();
        static const bool installed = [] {
            InstallTestPlugin(DeviceFsRoot());
            return true;
        }();
        (void)installed;
        control_ = LoadTestPluginControl();
        ASSERT_NE(control_, nullptr) << "the test plugin module did not load";
    }
    void TearDown() override
    {
        host.reset();
        PumpPending();
    }

    // The test plugin's call log, oldest first.
    std::vector<TestPluginLogEntry> Log()
    {
        std::vector<TestPluginLogEntry> entries(512);
        TestPluginCommand command{};
        command.Id = kTestPluginReadLog;
        command.Entries = entries.data();
        command.Capacity = static_cast<INT>(entries.size());
        EXPECT_NE(control_(&command), 0);
        entries.resize(std::min<size_t>(entries.size(), static_cast<size_t>(command.Count)));
        return entries;
    }

    // The calls of one kind, in order.
    std::vector<TestPluginLogEntry> Calls(TestPluginCall call)
    {
        std::vector<TestPluginLogEntry> calls;
        for (const TestPluginLogEntry& entry : Log())
            if (entry.Call == call)
                calls.push_back(entry);
        return calls;
    }

    PFN_TestPluginControl control_ = nullptr;
    HostPtr host;
};

}  // namespace vantoro::test
