// What an instance does for a page on the user-interface thread: soft keys,
// activation, drawing and handing lists back.
#include "testplugin_fixture.h"

#include "gdi/tests/gdi_test_support.h"

namespace {

struct InteractionRow {
    const char* name;
    std::vector<DataValue> values;
    INT queryActivate;
    BYTE keepOpen;
    const char16_t* label1;
    const char16_t* label2;
    std::vector<std::string> services;  // after soft keys 401 and 402
};

TEST_F(TestPluginTest, InteractionsAnswerAsTheirValuesSay)
{
    const InteractionRow rows[] = {
        {"defaults", {}, 1, 0, u"", u"", {}},
        {"activate at once and stay open",
         {Number(kTestPluginValueQueryActivate, 0), Number(kTestPluginValueKeepOpen, 1)}, 0, 1, u"", u"", {}},
        {"soft keys rebuild and close",
         {Text(kTestPluginValueSoftKey1, u"Refresh"), Text(kTestPluginValueSoftKey2, u"Close"),
          Number(kTestPluginValueSoftKeyAction1, kTestPluginActionRequestBuild),
          Number(kTestPluginValueSoftKeyAction2, kTestPluginActionClosePanel)},
         1, 0, u"Refresh", u"Close", {"RequestBuildNodes", "ClosePanel"}},
        {"second soft key only, toggling the panel",
         {Text(kTestPluginValueSoftKey2, u"Hide"), Number(kTestPluginValueSoftKeyAction2, kTestPluginActionActivate)},
         1, 0, u"", u"Hide", {"Activate"}},
    };
    for (const InteractionRow& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetCalls();
        CVantoroPlugin* plugin = Create(1, row.values);
        BuildCall build;
        CVantoroNode* first = build.Run(plugin);
        ASSERT_NE(first, nullptr);
        CVantoroNode* second = first->Next;

        EXPECT_EQ(plugin->QueryActivateNode(plugin, second), row.queryActivate);
        BYTE keepOpen = 0;
        plugin->ActivateNode(plugin, second, &keepOpen);
        EXPECT_EQ(keepOpen, row.keepOpen);

        SoftKey keys[2] = {};
        plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
        EXPECT_EQ(std::u16string(keys[0].Label), row.label1);
        EXPECT_EQ(std::u16string(keys[1].Label), row.label2);
        EXPECT_EQ(keys[0].Visible, row.label1[0] != 0);
        EXPECT_EQ(keys[1].Visible, row.label2[0] != 0);

        plugin->SoftKeyCommand(plugin, second, 1);
        plugin->SoftKeyCommand(plugin, nullptr, 0);
        EXPECT_EQ(host_.Services(), row.services);
        for (const RecordingHost::Call& call : host_.calls) {
            if (call.service != "Activate") {
                EXPECT_EQ(call.plugin, plugin) << call.service;
            }
        }

        // The log has every call, in order, with its node and answer.
        const auto log = Log();
        std::vector<TestPluginCall> calls;
        for (const TestPluginLogEntry& entry : log) {
            calls.push_back(entry.Call);
            EXPECT_EQ(entry.ThreadId, GetCurrentThreadId());
            EXPECT_EQ(entry.Instance, plugin);
        }
        const std::vector<TestPluginCall> expected = {
            kTestPluginCallCreatePluginInstance, kTestPluginCallBuildNodes,     kTestPluginCallQueryActivateNode,
            kTestPluginCallActivateNode,         kTestPluginCallGetSoftKeys,    kTestPluginCallSoftKeyCommand,
            kTestPluginCallSoftKeyCommand,
        };
        ASSERT_EQ(calls, expected);
        EXPECT_EQ(log[2].Node, second);
        EXPECT_EQ(log[2].Result, row.queryActivate);
        EXPECT_EQ(log[3].Result, row.keepOpen);
        EXPECT_EQ(log[5].Node, second);
        EXPECT_EQ(log[5].Selected, 1);
        EXPECT_EQ(log[6].Node, nullptr);
        EXPECT_EQ(log[6].Selected, 0);
        Destroy(plugin);
    }
}

struct DrawRow {
    const char* name;
    std::vector<DataValue> values;
    INT result;
    BYTE drawCaptionAfter;
    COLORREF inside;  // the cell's pixels afterwards
    std::vector<std::string> services;
};

TEST_F(TestPluginTest, DrawNodeDrawsDeclinesOrClearsTheCaption)
{
    const DrawRow rows[] = {
        {"declines", {}, 0, 1, ce::test::kWhite, {}},
        {"fills", {Number(kTestPluginValueDrawMode, kTestPluginDrawFill)}, 1, 1, RGB(255, 0, 255), {}},
        {"fills in its colour over the background",
         {Number(kTestPluginValueDrawMode, kTestPluginDrawFill), Number(kTestPluginValueDrawColor, RGB(0, 0, 255)),
          Number(kTestPluginValueCopyBackground, 1)},
         1, 1, RGB(0, 0, 255), {"CopyBackground"}},
        {"fills and clears the caption", {Number(kTestPluginValueDrawMode, kTestPluginDrawFillNoCaption)}, 1, 0,
         RGB(255, 0, 255), {}},
    };
    for (const DrawRow& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetCalls();
        CVantoroPlugin* plugin = Create(2, row.values);
        BuildCall build;
        CVantoroNode* first = build.Run(plugin);
        ce::test::MemoryCanvas canvas(40, 30);
        RECT cell{10, 5, 30, 25};
        BYTE drawCaption = 1;
        EXPECT_EQ(plugin->DrawNode(plugin, first, canvas.dc, nullptr, &cell, TRUE, &drawCaption), row.result);
        EXPECT_EQ(drawCaption, row.drawCaptionAfter);
        EXPECT_EQ(canvas.At(10, 5), row.inside);
        EXPECT_EQ(canvas.At(29, 24), row.inside);
        EXPECT_EQ(canvas.At(30, 25), ce::test::kWhite) << "nothing outside the cell";
        EXPECT_EQ(host_.Services(), row.services);
        if (!host_.calls.empty()) {
            EXPECT_EQ(host_.calls[0].area, (std::vector<INT>{10, 5, 20, 20}));
        }

        const auto draws = LogOf(kTestPluginCallDrawNode);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].Node, first);
        EXPECT_EQ(draws[0].Selected, TRUE);
        EXPECT_EQ(draws[0].DrawCaption, 1);
        EXPECT_EQ(draws[0].Result, row.result);
        EXPECT_EQ(draws[0].Cell.left, 10);
        EXPECT_EQ(draws[0].Cell.bottom, 25);
        Destroy(plugin);
    }
}

TEST_F(TestPluginTest, ReleaseNodesFreesOnlyListsOfItsOwn)
{
    CVantoroPlugin* plugin = Create(1);
    CVantoroPlugin* other = Create(1);
    BuildCall build;
    CVantoroNode* mine = build.Run(plugin);
    CVantoroNode* theirs = build.Run(other);

    struct Row {
        const char* name;
        CVantoroNode* first;
        INT result;
    };
    const Row rows[] = {
        {"another instance's list", theirs, 0},
        {"its own list", mine, 1},
        {"the same list again", mine, 0},
        {"no list", nullptr, 0},
    };
    Control(kTestPluginClearLog);
    for (const Row& row : rows)
        plugin->ReleaseNodes(plugin, row.first, 0);
    const auto releases = LogOf(kTestPluginCallReleaseNodes);
    ASSERT_EQ(releases.size(), std::size(rows));
    for (size_t i = 0; i < releases.size(); ++i) {
        EXPECT_EQ(releases[i].Node, rows[i].first) << rows[i].name;
        EXPECT_EQ(releases[i].Result, rows[i].result) << rows[i].name;
        EXPECT_EQ(releases[i].Count, 0) << rows[i].name;
    }
    EXPECT_EQ(State(plugin).LiveLists, 0);
    EXPECT_EQ(State(other).LiveLists, 1);
}

}  // namespace
