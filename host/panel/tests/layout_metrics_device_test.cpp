// The metrics as the host computes them on a running QVGA portrait device:
// the device server runs in a thread of this process.
#include "LayoutMetrics.h"

#include "server/device_server.h"

#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

class QvgaDevice : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro-panel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        setenv(CEDEV_DEVICE_ENV, directory_.c_str(), 1);
        cedev::ServerOptions options;
        options.device = directory_;
        options.screenWidth = 240;
        options.screenHeight = 320;
        options.quiet = true;
        server_ = std::make_unique<cedev::DeviceServer>(options);
        thread_ = std::thread([this] { server_->Run(); });
    }

    void TearDown() override
    {
        server_->Stop();
        thread_.join();
        server_.reset();
        std::filesystem::remove_all(directory_);
    }

private:
    std::string directory_;
    std::unique_ptr<cedev::DeviceServer> server_;
    std::thread thread_;
};

const auto* const kDevice = ::testing::AddGlobalTestEnvironment(new QvgaDevice);

TEST(LayoutMetricsDeviceTest, QvgaPortraitBelowTheTaskbar)
{
    LayoutMetrics metrics;
    SIPINFO sipInfo{};
    ComputeLayoutMetrics(metrics, sipInfo, 0);
    EXPECT_EQ(sipInfo.rcVisibleDesktop.top, 26);
    EXPECT_EQ(metrics, DeriveLayoutMetrics(240, 320, 26, 0));
    EXPECT_EQ(metrics.usableHeight, 294);
    EXPECT_EQ(metrics.panelHeight, 117);
}

// Every computation starts from a fresh record: stale contents of the
// previous one are not read.
TEST(LayoutMetricsDeviceTest, RecomputationRefillsTheRecord)
{
    LayoutMetrics metrics;
    SIPINFO sipInfo{};
    sipInfo.rcVisibleDesktop.top = 100;
    sipInfo.cbSize = 7;
    ComputeLayoutMetrics(metrics, sipInfo, 2);
    EXPECT_EQ(sipInfo.rcVisibleDesktop.top, 26);
    EXPECT_EQ(metrics.cellHeight, 80);
    EXPECT_EQ(metrics.usableHeight, 294);
}

}  // namespace
