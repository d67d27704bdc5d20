// The build worker against plugins whose builds the test shapes: page
// switches, rebuilds and cancellations, and a long random run of them.
#include "host_test_support.h"

#include "HostMessages.h"

#include <gtest/gtest.h>

#include <random>

namespace vantoro::test {
namespace {

class BuildWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        host = NewHost();
    }
    void TearDown() override
    {
        log.reset();
        host.reset();
    }

    // Adds count fake plugins, then starts the host and follows deliveries.
    void Start(int count)
    {
        for (int i = 0; i < count; ++i)
            fakes.Add(*host);
        host->StartHost();
        log = std::make_unique<DeliveryLog>(*host);
    }

    CVantoroNode* Shown() const { return host->panel.page.firstNode; }
    BuildNodeCancel* RequestOf(CVantoroNode* node) const { return static_cast<FakeNode*>(node)->request; }

    FakePlugins fakes;  // outlives the host, which frees the records
    HostPtr host;
    std::unique_ptr<DeliveryLog> log;
};

TEST_F(BuildWorkerTest, APageSwitchDeliversThePageList)
{
    Start(2);
    host->SwitchToPage(1);
    EXPECT_EQ(host->currentPage, 1);
    EXPECT_EQ(host->worker.CurrentPlugin(), host->plugins[1]);
    EXPECT_EQ(host->panel.page.pagePlugin, host->plugins[1]) << "UM_CONTENT_OPEN came before the build";
    PumpUntil([&] { return log->accepted == 1; });
    EXPECT_EQ(host->panel.page.listPlugin, host->plugins[1]);
    EXPECT_EQ(host->panel.page.nodeCount, 3);
    EXPECT_EQ(RequestOf(Shown()), host->worker.Request());
    EXPECT_EQ(log->wrongDeliveries, 0);
}

TEST_F(BuildWorkerTest, ASwitchDuringABuildCancelsItAndDeliversOnlyTheNewPage)
{
    Start(2);
    fakes.Behaviour(host->plugins[0]).hold = true;
    host->SwitchToPage(0);
    PumpUntil([&] { return fakes.buildsStarted == 1; });
    host->SwitchToPage(1);
    EXPECT_NE(host->worker.Request(), nullptr);
    PumpUntil([&] { return log->accepted == 1; });
    EXPECT_EQ(host->panel.page.listPlugin, host->plugins[1]) << "only the new page's list arrives";
    EXPECT_EQ(fakes.buildCalls, 2);
    EXPECT_EQ(log->wrongDeliveries, 0);
}

TEST_F(BuildWorkerTest, ARebuildOfTheCurrentPageReachesTheHiddenPanel)
{
    Start(1);
    host->SwitchToPage(0);
    PumpUntil([&] { return log->accepted == 1; });
    host->HidePanel();
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->worker.Request(), nullptr) << "closing cancelled and freed the request";
    EXPECT_EQ(fakes.releaseCalls, 1) << "the shown list went back to its plugin";
    host->RequestBuildNodes(host->plugins[0]);
    PumpUntil([&] { return log->accepted == 2; });
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(RequestOf(Shown()), host->worker.Request());
}

TEST_F(BuildWorkerTest, ClosingDuringABuildThatIgnoresCancelWaitsAndDropsItsList)
{
    Start(1);
    FakeBehaviour& slow = fakes.Behaviour(host->plugins[0]);
    slow.ignoreCancel = true;
    slow.steps = 20000;
    host->SwitchToPage(0);
    PumpUntil([&] { return fakes.buildsStarted == 1; });
    host->CancelBuild();
    EXPECT_EQ(host->worker.Request(), nullptr);
    PumpPending();
    EXPECT_EQ(log->accepted, 0) << "the list of the cancelled build is dropped";
    EXPECT_EQ(Shown(), nullptr);
    // The next open publishes at once: there is nothing to wait for.
    slow.steps = 0;
    host->SwitchToPage(0);
    PumpUntil([&] { return log->accepted == 1; });
    EXPECT_EQ(log->wrongDeliveries, 0);
}

TEST_F(BuildWorkerTest, ServicesActOnlyForTheCurrentPlugin)
{
    Start(2);
    host->SwitchToPage(0);
    PumpUntil([&] { return log->accepted == 1; });
    BuildNodeCancel* request = host->worker.Request();
    CVantoroNode* shown = Shown();
    CVantoroPlugin* other = host->plugins[1];
    host->RequestBuildNodes(other);
    EXPECT_EQ(host->worker.Request(), request) << "no new request for a plugin whose page is not current";
    host->BuildNodesDone(other, nullptr, 0);
    EXPECT_EQ(Shown(), shown) << "a list of another plugin is dropped";
    host->ClosePanel(other);
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    host->RequestBuildNodes(nullptr);
    host->ClosePanel(nullptr);
    EXPECT_EQ(host->worker.Request(), request);
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    host->ClosePanel(host->plugins[0]);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, -1);
}

TEST_F(BuildWorkerTest, ABuildWithoutNodesOrWithoutBuildNodesDeliversAnEmptyPage)
{
    Start(1);
    CVantoroPlugin* none = fakes.Add(*host, false);
    // The plugin without BuildNodes was added after the strip was laid out;
    // a switch reads plugins as they stand.
    FakeBehaviour& nullBuild = fakes.Behaviour(host->plugins[0]);
    nullBuild.nullBuild = true;
    nullBuild.nodes = 5;
    for (int index : {0, 1}) {
        host->SwitchToPage(index);
        PumpUntil([&] { return !host->panel.page.loading; });
        EXPECT_EQ(Shown(), nullptr) << "page " << index;
        EXPECT_EQ(host->panel.page.nodeCount, 0) << "page " << index << ": a null list counts no nodes";
    }
    EXPECT_EQ(host->worker.CurrentPlugin(), none);
}

TEST_F(BuildWorkerTest, AnIndexWithoutAPluginChangesNothing)
{
    Start(1);
    for (int index : {-1, 1, 7}) {
        host->SwitchToPage(index);
        EXPECT_EQ(host->currentPage, -1) << index;
        EXPECT_EQ(host->worker.Request(), nullptr) << index;
        EXPECT_EQ(host->worker.CurrentPlugin(), nullptr) << index;
    }
}

// Thousands of random switches, rebuilds and cancellations against builds
// of random length, some of which ignore Cancelled. It must end (no
// deadlock between the waits and the synchronous delivery), accept no list
// of a cancelled request, and leave no request behind.
TEST_F(BuildWorkerTest, StressOfSwitchesRebuildsAndCancellations)
{
    constexpr int kPlugins = 4;
    constexpr int kOperations = 3000;
    Start(kPlugins);
    std::mt19937 random(20240613);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < kPlugins; ++i)
        fakes.Behaviour(host->plugins[i]).ignoreCancel = i == kPlugins - 1;
    int published = 0;
    for (int op = 0; op < kOperations; ++op) {
        fakes.Behaviour(host->plugins[pick(kPlugins)]).steps = pick(4) == 0 ? pick(5000) : pick(50);
        switch (pick(6)) {
        case 0:
        case 1:
            host->SwitchToPage(pick(kPlugins + 1));  // now and then an index without a plugin
            break;
        case 2:
            host->RequestBuildNodes(host->worker.CurrentPlugin());
            break;
        case 3:
            host->CancelBuild();
            break;
        case 4:
            PumpPending();
            break;
        default:
            // Lets the live request, if any, arrive.
            if (host->worker.Request())
                PumpUntil([&] { return Shown() && RequestOf(Shown()) == host->worker.Request(); });
            break;
        }
        published += host->worker.Request() != nullptr;
    }
    host->CancelBuild();
    PumpPending();
    EXPECT_EQ(host->worker.Request(), nullptr);
    EXPECT_EQ(log->wrongDeliveries, 0);
    EXPECT_GT(log->accepted, 0);
    EXPECT_GT(published, 0);
    EXPECT_LE(fakes.buildCalls, kOperations);
}

}  // namespace
}  // namespace vantoro::test
