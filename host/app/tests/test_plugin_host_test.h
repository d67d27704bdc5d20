// The start of a host test that drives the test plugin module on the
// in-process device: the manual clock, no settings, the module installed
// (once per process, as a loaded module file must not be rewritten) and its
// control export at hand. The test makes the host; TearDown ends it.
#pragma once

#include "host_test_support.h"
#include "testplugin_install.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

    PFN_TestPluginControl control_ = nullptr;
    HostPtr host;
};

}  // namespace vantoro::test
