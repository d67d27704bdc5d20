// BuildNodes: the lists it hands out, and how a build in progress meets
// cancellation at the gate and on the platform clock.
#include "testplugin_fixture.h"

#include "kernel/wait.h"

#include <ce/cedev.h>

#include <thread>

namespace {

struct ListRow {
    const char* name;
    std::vector<DataValue> values;
    INT nodes;   // nodes in the list returned
    INT count;   // *count written
    INT cellWidth;
    INT cellHeight;
};

TEST_F(TestPluginTest, ListsFollowTheirValues)
{
    const ListRow rows[] = {
        {"defaults", {}, 5, 5, 60, 53},
        {"twelve nodes", {Number(kTestPluginValueNodes, 12)}, 12, 12, 60, 53},
        {"no nodes", {Number(kTestPluginValueNodes, 0)}, 0, 0, 60, 53},
        {"count above the list",
         {Number(kTestPluginValueNodes, 3), Number(kTestPluginValueCountDelta, 2)}, 3, 5, 60, 53},
        {"count below the list",
         {Number(kTestPluginValueNodes, 3), Number(kTestPluginValueCountDelta, DWORD(-1))}, 3, 2, 60, 53},
        {"null list with a count", {Number(kTestPluginValueNullBuild, 1)}, 0, 5, 60, 53},
        {"cell size asked for",
         {Number(kTestPluginValueCellWidth, 80), Number(kTestPluginValueCellHeight, 0)}, 5, 5, 80, 0},
    };
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.name);
        CVantoroPlugin* plugin = Create(4, row.values);
        BuildCall build;
        build.cancel.Host = &host_;
        CVantoroNode* first = build.Run(plugin);
        EXPECT_EQ(build.count, row.count);
        EXPECT_EQ(build.cellWidth, row.cellWidth);
        EXPECT_EQ(build.cellHeight, row.cellHeight);
        const auto nodes = Chain(first);
        ASSERT_EQ(static_cast<INT>(nodes.size()), row.nodes);
        for (INT i = 0; i < row.nodes; ++i) {
            EXPECT_EQ(nodes[i]->Index, i);
            EXPECT_EQ(std::u16string(nodes[i]->Title), u"Item " + Decimal(i)) << "node " << i;
            EXPECT_EQ(std::u16string(nodes[i]->Subtitle), u"Node " + Decimal(i) + u" of " + Decimal(row.nodes));
            EXPECT_EQ(nodes[i]->Picture, nullptr);
            EXPECT_EQ(nodes[i]->Icon, nullptr);
        }

        const auto builds = LogOf(kTestPluginCallBuildNodes);
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].Instance, plugin);
        EXPECT_EQ(builds[0].PluginId, 4);
        EXPECT_EQ(builds[0].Node, first);
        EXPECT_EQ(builds[0].Count, row.count);
        EXPECT_EQ(builds[0].Host, &host_);
        EXPECT_EQ(builds[0].CellWidth, 60);
        EXPECT_EQ(builds[0].CellHeight, 53);
        EXPECT_EQ(builds[0].PanelWidth, 224);
        EXPECT_EQ(builds[0].PanelHeight, 117);
        EXPECT_EQ(builds[0].Result, 0);
        EXPECT_EQ(State(plugin).LiveLists, first ? 1 : 0);
        Destroy(plugin);
        Control(kTestPluginClearLog);
    }
}

// A build on a platform thread of its own, as the host's worker runs it.
class BuildThread {
public:
    BuildThread(CVantoroPlugin* plugin) : plugin_(plugin)
    {
        thread_ = CreateThread(nullptr, 0, Run, this, 0, &id_);
    }
    ~BuildThread()
    {
        Join();
        CloseHandle(thread_);
    }

    CVantoroNode* Join()
    {
        WaitForSingleObject(thread_, INFINITE);
        return result_;
    }
    bool Done() const { return WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }
    // True once the build waits on the platform clock, false if it ended.
    bool WaitUntilBlocked() const
    {
        while (ce::BlockedThreadCount() == 0) {
            if (Done())
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    BuildCall call;
    DWORD id_ = 0;

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        auto* build = static_cast<BuildThread*>(self);
        build->result_ = build->call.Run(build->plugin_);
        return 0;
    }

    CVantoroPlugin* plugin_;
    HANDLE thread_ = nullptr;
    CVantoroNode* result_ = nullptr;
};

TEST_F(TestPluginTest, GateHoldsTheBuildUntilOpenedOrCancelled)
{
    TestPluginCommand command{};
    command.Id = kTestPluginGetGateEvent;
    ASSERT_TRUE(control_(&command));
    const HANDLE arrived = command.Event;

    for (const bool ignoreCancel : {false, true}) {
        SCOPED_TRACE(ignoreCancel ? "ignoring Cancelled" : "honouring Cancelled");
        CVantoroPlugin* plugin =
            Create(1, {Number(kTestPluginValueGate, 1), Number(kTestPluginValueIgnoreCancel, ignoreCancel)});
        {
            BuildThread build(plugin);
            ASSERT_EQ(WaitForSingleObject(arrived, INFINITE), WAIT_OBJECT_0);
            EXPECT_EQ(State().BuildsInProgress, 1);
            EXPECT_EQ(State().BuildsAtGate, 1);
            RaiseBuildNodeCancelled(&build.call.cancel);
            if (ignoreCancel) {
                EXPECT_FALSE(build.Done()) << "a build that ignores Cancelled stays at the gate";
                ASSERT_TRUE(Control(kTestPluginOpenGate, nullptr, 1));
            }
            CVantoroNode* first = build.Join();
            EXPECT_EQ(first != nullptr, ignoreCancel);
            EXPECT_EQ(build.call.count, ignoreCancel ? 5 : 0);

            const auto builds = LogOf(kTestPluginCallBuildNodes);
            ASSERT_EQ(builds.size(), 1u);
            EXPECT_EQ(builds[0].ThreadId, build.id_) << "logged on the thread that built";
            EXPECT_NE(builds[0].ThreadId, GetCurrentThreadId());
            EXPECT_EQ(builds[0].Result, ignoreCancel ? 0 : 1);
            EXPECT_EQ(builds[0].Cancelled, 1);
        }
        EXPECT_EQ(State().BuildsInProgress, 0);
        EXPECT_EQ(State().GatePermits, 0);
        Destroy(plugin);
        Control(kTestPluginClearLog);
    }

    // A permit given before the build arrives is kept for it.
    CVantoroPlugin* plugin = Create(1, {Number(kTestPluginValueGate, 1)});
    ASSERT_TRUE(Control(kTestPluginOpenGate, nullptr, 1));
    BuildCall build;
    EXPECT_NE(build.Run(plugin), nullptr);
}

TEST_F(TestPluginTest, BuildTimePassesOnThePlatformClock)
{
    CeClockSetManual(TRUE);
    for (const bool ignoreCancel : {false, true}) {
        SCOPED_TRACE(ignoreCancel ? "ignoring Cancelled" : "honouring Cancelled");
        CVantoroPlugin* plugin =
            Create(2, {Number(kTestPluginValueBuildMs, 45), Number(kTestPluginValueIgnoreCancel, ignoreCancel)});
        const DWORD start = GetTickCount();
        BuildThread build(plugin);
        ASSERT_TRUE(build.WaitUntilBlocked());
        RaiseBuildNodeCancelled(&build.call.cancel);
        CeClockAdvance(kTestPluginBuildStepMs - 1);
        EXPECT_FALSE(build.Done()) << "the first step has not passed";
        CeClockAdvance(1);
        if (ignoreCancel) {
            EXPECT_FALSE(build.Done()) << "35 ms of the build are still to come";
            // Moves the clock while the build sleeps, until it returns.
            while (!build.Done()) {
                if (ce::BlockedThreadCount() > 0)
                    CeClockAdvance(1);
                std::this_thread::yield();
            }
        }
        EXPECT_EQ(build.Join() != nullptr, ignoreCancel);
        if (ignoreCancel) {
            EXPECT_GE(GetTickCount() - start, 45u);
        } else {
            EXPECT_EQ(GetTickCount() - start, kTestPluginBuildStepMs) << "stopped at the first step";
        }
        EXPECT_EQ(LogOf(kTestPluginCallBuildNodes).back().Result, ignoreCancel ? 0 : 1);
        Destroy(plugin);
    }
    CeClockSetManual(FALSE);
}

TEST_F(TestPluginTest, ReloadOnBuildReadsTheDataKeyThroughTheHost)
{
    CVantoroPlugin* plugin = Create(3, {Number(kTestPluginValueReloadOnBuild, 1), Number(kTestPluginValueNodes, 2),
                                        Number(kTestPluginValueOmit, kTestPluginOmitDrawNode)});
    RegCloseKey(WriteDataKey({Number(kTestPluginValueReloadOnBuild, 1), Number(kTestPluginValueNodes, 4)}));
    host_.dataKeyPath = kDataKeyPath;
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    EXPECT_EQ(Chain(first).size(), 4u);
    EXPECT_EQ(host_.Services(), std::vector<std::string>{"OpenPluginDataKey"});
    EXPECT_EQ(ConfigOf(plugin).Omit, kTestPluginOmitDrawNode) << "procedures stay as they were";
    EXPECT_EQ(plugin->DrawNode, nullptr);

    // Without a key the behaviour stays.
    host_.dataKeyPath = nullptr;
    EXPECT_EQ(Chain(build.Run(plugin)).size(), 4u);
}

}  // namespace
