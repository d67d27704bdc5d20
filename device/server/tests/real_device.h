// A real device server (cedevd) for the whole test program: a headless
// 240 x 320 device in a temporary directory, named by CEDEV_DEVICE for the
// test process and the programs it starts.
#pragma once

#include "server/tests/child_process.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cedev::test {

class RealDevice : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/cedev-real-XXXXXX";
        directory = mkdtemp(pattern);
        setenv(CEDEV_DEVICE_ENV, directory.c_str(), 1);
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{CEDEVD_PATH, "--device", directory, "--screen", "240x320", "--headless"});
        ASSERT_EQ(server->Line(), "ready");
    }
    void TearDown() override
    {
        server.reset();
        std::filesystem::remove_all(directory);
    }
    static inline std::string directory;
    std::unique_ptr<ChildProcess> server;
};

}  // namespace cedev::test
