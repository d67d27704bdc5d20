// What cedev's end-to-end tests share: a headless device in a temporary
// directory, started and stopped by the real tool, and the probe program.
#pragma once

#include "cedev_screenshot.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace cedev::test {

inline constexpr const char* kProbe = "\\windows\\cedev_probe.exe";

inline bool ProcessRuns(int pid)
{
    return kill(pid, 0) == 0;
}

class CedevTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/cedev-cli-XXXXXX";
        device = mkdtemp(pattern);
        std::filesystem::remove(device);  // start makes a device of a directory that does not exist yet
        setenv(CEDEV_DEVICE_ENV, device.c_str(), 1);
        // Screenshots are compared with each other: the taskbar clock must not
        // turn over to the next minute between two of them.
        setenv("CEDEV_SHELL_TIME", "12:00", 1);
    }
    void TearDown() override
    {
        Cedev({"stop"});
        std::filesystem::remove_all(device);
    }
    void Start(const std::string& screen = "240x320")
    {
        Result r = Cedev({"start", "--headless", "--screen", screen});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    int Run(const std::string& parameters)
    {
        Result r = Cedev({"run", kProbe, parameters});
        EXPECT_EQ(r.status, 0) << r.err;
        return std::atoi(r.out.c_str());
    }
    Image Screenshot()
    {
        Image shot = cedev::test::Screenshot(device / "shot.png");
        EXPECT_GT(shot.width, 0) << "no screenshot";
        return shot;
    }
    std::filesystem::path device;
};

}  // namespace cedev::test
