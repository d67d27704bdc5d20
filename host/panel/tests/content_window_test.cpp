// The content window on a 240 x 320 device in the test process, with the
// test plugin module and the manual clock: the wipes tick by tick, items
// arriving before and after the opening, the keys and soft keys, the ways
// the panel closes, and a page switch while a build runs.
#include "ContentPanel.h"
#include "HostMessages.h"
#include "RegistryLayout.h"
#include "SoftKeys.h"
#include "TabsWindow.h"
#include "test_plugin_host_test.h"

#include <ce/cedev.h>
#include <ce/commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantoro::test {
namespace {

constexpr INT kFirstId = kTestPluginFirstId;
constexpr INT kSecondId = kTestPluginFirstId + 1;
// The ticks of an animated wipe: ten steps, one past the end, and the one
// that completes it.
constexpr int kAnimatedWipeTicks = 12;
constexpr int kPlainWipeTicks = 2;

class ContentWindowTest : public TestPluginHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TestPluginHostTest::SetUp());
        Command(kTestPluginReset);
        WriteItem({u"0", kTestPluginModuleName, kFirstId, 0x000000FF});
        WriteItem({u"1", kTestPluginModuleName, kSecondId, 0x00FF0000});
    }
    void TearDown() override
    {
        // A build held at the gate must end before its host goes.
        Command(kTestPluginOpenGate, 100);
        TestPluginHostTest::TearDown();
    }

    bool Command(TestPluginCommandId id, INT value = 0, INT pluginId = 0, const TestPluginConfig* config = nullptr)
    {
        TestPluginCommand command{};
        command.Id = id;
        command.Value = value;
        command.PluginId = pluginId;
        if (config)
            command.Config = *config;
        return control_(&command) != 0;
    }

    // Changes the behaviour of every instance of pluginId.
    void Configure(INT pluginId, const std::function<void(TestPluginConfig&)>& change)
    {
        TestPluginCommand command{};
        command.Id = kTestPluginGetConfig;
        command.PluginId = pluginId;
        ASSERT_NE(control_(&command), 0);
        change(command.Config);
        ASSERT_TRUE(Command(kTestPluginSetConfig, 0, pluginId, &command.Config));
    }

    void Start(bool animations = true)
    {
        WriteSetting(kEnableScrollAnimationValue, animations ? 1 : 0);
        host = NewHost();
        host->StartHost();
    }

    // Opens page index the way the strip does; the panel starts its opening.
    void OpenPage(INT index)
    {
        SendMessageW(host->tabsWindow, UM_TABS_OPEN, 0, index);
        CeRunUntilIdle(10);  // the strip's poll finds the panel idle
        ASSERT_EQ(Page().panelState, PanelState::Opening);
    }

    void WaitForItems()
    {
        PumpUntil([&] { return !Page().loading; });
    }

    // One tick of the animation timer, on time.
    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            CeRunUntilIdle(static_cast<DWORD>(host->metrics.tickPeriod));
    }

    void OpenFully(INT index)
    {
        OpenPage(index);
        WaitForItems();
        Tick(host->settings.enableAnimation ? kAnimatedWipeTicks : kPlainWipeTicks);
        ASSERT_EQ(Page().panelState, PanelState::Open);
    }

    LRESULT Key(UINT key) { return SendMessageW(host->contentWindow, WM_KEYDOWN, key, 0); }

    bool PanelIdle() { return WaitForSingleObject(host->panelIdleEvent, 0) == WAIT_OBJECT_0; }

    INT BuildsAtGate()
    {
        TestPluginCommand command{};
        command.Id = kTestPluginGetState;
        EXPECT_NE(control_(&command), 0);
        return command.State.BuildsAtGate;
    }

    ContentPage& Page() { return host->panel.page; }
};

TEST_F(ContentWindowTest, TheWipesTickByTick)
{
    struct Row {
        const char* name;
        bool animations;
        int openingTicks;  // ticks until the page is open
        int closingTicks;  // ticks until the item is handed over
    };
    const Row rows[] = {
        {"animations on", true, kAnimatedWipeTicks, kAnimatedWipeTicks},
        {"animations off", false, kPlainWipeTicks, kPlainWipeTicks},
    };
    for (const Row& row : rows) {
        Start(row.animations);
        OpenPage(0);
        WaitForItems();
        EXPECT_EQ(Page().wipeSteps, row.animations ? 10 : 0) << row.name;
        for (int tick = 1; tick < row.openingTicks; ++tick) {
            Tick();
            EXPECT_EQ(Page().panelState, PanelState::Opening) << row.name << ", opening tick " << tick;
            EXPECT_EQ(Page().wipeStep, tick) << row.name << ", opening tick " << tick;
        }
        Tick();
        EXPECT_EQ(Page().panelState, PanelState::Open) << row.name;
        Command(kTestPluginClearLog);
        CVantoroNode* first = Page().firstNode;
        Key(VK_RETURN);
        ASSERT_EQ(Page().panelState, PanelState::Closing) << row.name;
        EXPECT_EQ(Page().wipeStep, 0) << row.name;
        for (int tick = 1; tick < row.closingTicks; ++tick) {
            Tick();
            EXPECT_EQ(Page().wipeStep, tick) << row.name << ", closing tick " << tick;
            EXPECT_TRUE(Calls(kTestPluginCallActivateNode).empty()) << row.name << ", closing tick " << tick;
        }
        Tick();
        const auto activations = Calls(kTestPluginCallActivateNode);
        ASSERT_EQ(activations.size(), 1u) << row.name;
        EXPECT_EQ(activations[0].Node, first) << row.name;
        EXPECT_FALSE(IsWindowVisible(host->contentWindow)) << row.name << ": the plugin did not keep it open";
        EXPECT_EQ(Calls(kTestPluginCallReleaseNodes).size(), 1u) << row.name;
        EXPECT_EQ(host->currentPage, -1) << row.name;
        host.reset();
    }
}

// The screen under the panel's middle row, from the panel's left edge.
std::vector<WORD> PanelRow(HWND panel)
{
    CeWaitIdle();
    RECT rect{};
    GetWindowRect(panel, &rect);
    int width = 0;
    int height = 0;
    const WORD* pixels = CeScreenPixels(&width, &height);
    const WORD* row = pixels + static_cast<size_t>((rect.top + rect.bottom) / 2) * static_cast<size_t>(width);
    return std::vector<WORD>(row + rect.left, row + rect.right);
}

// On the left edge's strip the panel is uncovered from its left side: at
// each opening step the columns up to the boundary show the tinted panel,
// the others the screen as it was.
TEST_F(ContentWindowTest, TheWipeUncoversThePanelFromTheStrip)
{
    Start();
    const INT width = host->metrics.screenWidth - host->metrics.tabStripWidth;
    SendMessageW(host->tabsWindow, UM_TABS_OPEN, 0, 0);
    CeRunUntilIdle(10);
    ASSERT_EQ(Page().panelState, PanelState::Opening);
    Tick();
    const std::vector<WORD> first = PanelRow(host->contentWindow);
    ASSERT_EQ(first.size(), static_cast<size_t>(width));
    struct Row {
        int ticks;       // further ticks
        INT uncovered;   // columns that show the panel
    };
    // Tick 1 uncovered 10 %; the rows give the following ticks.
    const Row rows[] = {{4, width - width / 2}, {4, width - width / 10}, {1, width}};
    for (const Row& row : rows) {
        Tick(row.ticks);
        const std::vector<WORD> now = PanelRow(host->contentWindow);
        // Columns beyond the boundary still show what the first frame
        // showed there (the screen); columns inside show the panel.
        for (INT x = row.uncovered; x < width; ++x)
            ASSERT_EQ(now[static_cast<size_t>(x)], first[static_cast<size_t>(x)])
                << "step " << Page().wipeStep << ", column " << x;
        const INT inside = row.uncovered - 2;
        if (inside >= width / 10) {
            EXPECT_NE(now[static_cast<size_t>(inside)], first[static_cast<size_t>(inside)])
                << "step " << Page().wipeStep << ", column " << inside;
        }
    }
}

TEST_F(ContentWindowTest, ALateTickCatchesUpOnlyWhileOpening)
{
    Start();
    OpenPage(0);
    Tick(2);
    ASSERT_EQ(Page().wipeStep, 2);
    // Three periods pass before the timer is served: one tick, two steps.
    CeClockAdvance(static_cast<DWORD>(3 * host->metrics.tickPeriod));
    CeRunUntilIdle(0);
    EXPECT_EQ(Page().wipeStep, 4);
    // More than half a second is not a late tick but a pause: one step.
    CeClockAdvance(600);
    CeRunUntilIdle(0);
    EXPECT_EQ(Page().wipeStep, 5);
    // Late ticks never run the counter more than one past the end.
    for (int i = 0; i < 3; ++i) {
        CeClockAdvance(static_cast<DWORD>(2 * host->metrics.tickPeriod));
        CeRunUntilIdle(0);
    }
    EXPECT_EQ(Page().wipeStep, 11);
    EXPECT_EQ(Page().panelState, PanelState::Opening);
    SendMessageW(host->contentWindow, UM_CONTENT_CLOSE, 1, 1);
    ASSERT_EQ(Page().panelState, PanelState::Closing);
    EXPECT_EQ(Page().wipeStep, 0) << "turned back from beyond the end";
    CeClockAdvance(static_cast<DWORD>(2 * host->metrics.tickPeriod));
    CeRunUntilIdle(0);
    EXPECT_EQ(Page().wipeStep, 1) << "the closing does not catch up";
}

TEST_F(ContentWindowTest, ACloseAtOpeningStepThreeTurnsBackFromThere)
{
    Start();
    OpenPage(0);
    Tick(3);
    ResetEvent(host->panelIdleEvent);
    SendMessageW(host->contentWindow, UM_CONTENT_CLOSE, 1, 1);
    ASSERT_EQ(Page().panelState, PanelState::Closing);
    EXPECT_EQ(Page().wipeStep, 7);
    Tick(4);
    EXPECT_EQ(Page().wipeStep, 11);
    EXPECT_FALSE(PanelIdle());
    Tick();
    EXPECT_TRUE(PanelIdle()) << "the closing wipe of a switch ends with the panel idle";
    EXPECT_EQ(Page().panelState, PanelState::Closing) << "and stays closing, showing the snapshot";
    EXPECT_TRUE(IsWindowVisible(host->contentWindow));
    EXPECT_TRUE(Calls(kTestPluginCallActivateNode).empty()) << "a switch hands no node over";
    EXPECT_TRUE(Calls(kTestPluginCallQueryActivateNode).empty()) << "nor asks about one";
}

TEST_F(ContentWindowTest, ItemsArrivingBeforeAndAfterTheOpening)
{
    struct Row {
        const char* name;
        bool gate;        // the build waits until the opening has ended
        bool nullBuild;   // the plugin builds nothing
        const char16_t* messageAtOpen;  // null: the page's items are shown
        const char16_t* messageAfter;
    };
    const Row rows[] = {
        {"items before the end", false, false, nullptr, nullptr},
        {"items after the end", true, false, u"Loading...", nullptr},
        {"no items before the end", false, true, u"No Data...", u"No Data..."},
        {"no items after the end", true, true, u"Loading...", u"No Data..."},
    };
    for (const Row& row : rows) {
        Command(kTestPluginReset);
        Configure(kFirstId, [&](TestPluginConfig& config) {
            config.Gate = row.gate;
            config.NullBuild = row.nullBuild;
        });
        Start();
        OpenPage(0);
        if (!row.gate)
            WaitForItems();
        EXPECT_EQ(Page().loading, row.gate) << row.name;
        Tick(kAnimatedWipeTicks);
        ASSERT_EQ(Page().panelState, PanelState::Open) << row.name;
        const bool showsMessage = Page().loading || Page().showMessage;
        EXPECT_EQ(showsMessage, row.messageAtOpen != nullptr) << row.name;
        if (row.messageAtOpen) {
            EXPECT_EQ(std::u16string(Page().messageText), row.messageAtOpen) << row.name;
        }
        if (row.gate) {
            Command(kTestPluginOpenGate, 1);
            WaitForItems();
        }
        EXPECT_EQ(Page().showMessage, row.messageAfter != nullptr) << row.name;
        if (row.messageAfter) {
            EXPECT_EQ(std::u16string(Page().messageText), row.messageAfter) << row.name;
        }
        EXPECT_EQ(Page().nodeCount, row.nullBuild ? 0 : 5) << row.name;
        EXPECT_EQ(Page().anchorNode, Page().firstNode) << row.name;
        EXPECT_EQ(Page().listPlugin, host->plugins[0]) << row.name;
        host.reset();
    }
}

TEST_F(ContentWindowTest, UpAndDownAskTheStripFirst)
{
    struct Row {
        const char* name;
        INT page;
        UINT key;
        bool handedOver;
    };
    const Row rows[] = {
        {"Up on the first page", 0, VK_UP, false},
        {"Down on the last page", 1, VK_DOWN, false},
        {"Down on the first page", 0, VK_DOWN, true},
        {"Up on the last page", 1, VK_UP, true},
    };
    for (const Row& row : rows) {
        Start();
        OpenFully(row.page);
        ResetEvent(host->panelIdleEvent);
        EXPECT_EQ(Key(row.key), 1) << row.name;
        MSG msg{};
        const bool posted = PeekMessageW(&msg, host->tabsWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
        EXPECT_EQ(posted, row.handedOver) << row.name;
        if (posted) {
            EXPECT_EQ(msg.wParam, row.key) << row.name;
        }
        EXPECT_EQ(PanelIdle(), row.handedOver) << row.name;
        EXPECT_EQ(Page().panelState, PanelState::Open) << row.name;
        EXPECT_EQ(Page().selectedIndex, 0) << row.name;
        host.reset();
    }
}

TEST_F(ContentWindowTest, KeysDuringTheWipesAreSwallowed)
{
    Start();
    OpenPage(0);
    WaitForItems();
    Tick(3);
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_RETURN, kContentActionKey};
    for (UINT key : keys) {
        EXPECT_EQ(Key(key), 1) << "opening, key " << key;
        EXPECT_EQ(Page().panelState, PanelState::Opening) << "key " << key;
        EXPECT_EQ(Page().wipeStep, 3) << "key " << key;
        EXPECT_EQ(Page().selectedIndex, 0) << "key " << key;
    }
    SendMessageW(host->contentWindow, UM_CONTENT_CLOSE, 1, 1);
    Tick(2);
    for (UINT key : keys) {
        EXPECT_EQ(Key(key), 1) << "closing, key " << key;
        EXPECT_EQ(Page().panelState, PanelState::Closing) << "key " << key;
        EXPECT_EQ(Page().wipeStep, 9) << "key " << key;
        EXPECT_EQ(Page().selectedIndex, 0) << "key " << key;
    }
    EXPECT_TRUE(Calls(kTestPluginCallQueryActivateNode).empty());
    EXPECT_TRUE(Calls(kTestPluginCallActivateNode).empty());
}

TEST_F(ContentWindowTest, EscapeClosesAtOnceOnKeyUp)
{
    Start();
    OpenFully(0);
    CVantoroNode* list = Page().firstNode;
    SendMessageW(host->contentWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(IsWindowVisible(host->contentWindow)) << "nothing on key-down";
    SendMessageW(host->contentWindow, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(Page().panelState, PanelState::Open) << "no wipe";
    EXPECT_EQ(Page().firstNode, nullptr);
    EXPECT_EQ(Page().anchorNode, nullptr) << "no node of the released list stays named";
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
    const auto releases = Calls(kTestPluginCallReleaseNodes);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].Node, list);
    EXPECT_EQ(releases[0].Result, 1) << "the list was the plugin's own";
    EXPECT_TRUE(Calls(kTestPluginCallActivateNode).empty());
}

TEST_F(ContentWindowTest, ChoosingAnItem)
{
    struct Row {
        const char* name;
        INT queryActivate;
        bool keepOpen;
        UINT key;
        int ticksToActivate;  // 0: at once, without a wipe
    };
    const Row rows[] = {
        {"Enter, with the wipe", 1, false, VK_RETURN, kAnimatedWipeTicks},
        {"the action key, with the wipe", 1, false, kContentActionKey, kAnimatedWipeTicks},
        {"a plugin that answers 0: no wipe", 0, false, VK_RETURN, 0},
        {"a plugin that keeps the panel open", 0, true, VK_RETURN, 0},
    };
    for (const Row& row : rows) {
        Command(kTestPluginReset);
        Configure(kFirstId, [&](TestPluginConfig& config) {
            config.QueryActivate = row.queryActivate;
            config.KeepOpen = row.keepOpen;
        });
        Start();
        OpenFully(0);
        Key(VK_RIGHT);
        ASSERT_EQ(Page().selectedIndex, 1) << row.name;
        CVantoroNode* oldList = Page().firstNode;
        CVantoroNode* chosen = oldList->Next;
        Key(row.key);
        const auto queries = Calls(kTestPluginCallQueryActivateNode);
        ASSERT_EQ(queries.size(), 1u) << row.name;
        EXPECT_EQ(queries[0].Node, chosen) << row.name;
        if (row.ticksToActivate) {
            EXPECT_EQ(Page().panelState, PanelState::Closing) << row.name;
            Tick(row.ticksToActivate);
        } else {
            EXPECT_EQ(Page().panelState, PanelState::Open) << row.name;
        }
        const auto activations = Calls(kTestPluginCallActivateNode);
        ASSERT_EQ(activations.size(), 1u) << row.name;
        EXPECT_EQ(activations[0].Node, chosen) << row.name;
        EXPECT_EQ(activations[0].Result, row.keepOpen ? 1 : 0) << row.name;
        if (row.keepOpen) {
            PumpUntil([&] { return Page().firstNode && Page().firstNode != oldList; });
            EXPECT_TRUE(IsWindowVisible(host->contentWindow)) << row.name;
            EXPECT_EQ(Calls(kTestPluginCallBuildNodes).size(), 2u) << row.name << ": the page is rebuilt";
            EXPECT_EQ(Page().selectedIndex, 0) << row.name << ": a new list starts at its first item";
        } else {
            EXPECT_FALSE(IsWindowVisible(host->contentWindow)) << row.name;
            EXPECT_EQ(Calls(kTestPluginCallReleaseNodes).size(), 1u) << row.name;
        }
        host.reset();
    }
}

TEST_F(ContentWindowTest, SoftKeys)
{
    Configure(kFirstId, [](TestPluginConfig& config) {
        std::u16string label = u"Open";
        std::copy(label.begin(), label.end(), config.SoftKey1);
    });
    Start();
    OpenFully(0);
    ASSERT_NE(Page().menuBar, nullptr) << "the bar comes from resource 399";
    EXPECT_TRUE(IsWindowVisible(Page().menuBar));
    EXPECT_EQ(Calls(kTestPluginCallGetSoftKeys).size(), 1u);
    struct Button {
        WORD command;
        const char16_t* label;
        BYTE state;
    };
    const Button buttons[] = {
        {kFirstSoftKeyCommand, u"Open", TBSTATE_ENABLED},
        {kSecondSoftKeyCommand, u"", TBSTATE_HIDDEN},
    };
    for (const Button& button : buttons) {
        WCHAR text[20] = {};
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_TEXT | TBIF_STATE;
        info.pszText = text;
        info.cchText = 20;
        ASSERT_NE(SendMessageW(Page().menuBar, TB_GETBUTTONINFO, button.command, reinterpret_cast<LPARAM>(&info)),
                  -1) << button.command;
        EXPECT_EQ(std::u16string(text), button.label) << button.command;
        EXPECT_EQ(info.fsState & (TBSTATE_ENABLED | TBSTATE_HIDDEN), button.state) << button.command;
    }
    Key(VK_RIGHT);
    CVantoroNode* selected = Page().firstNode->Next;
    SendMessageW(host->contentWindow, WM_COMMAND, kFirstSoftKeyCommand, 0);
    SendMessageW(host->contentWindow, WM_COMMAND, kSecondSoftKeyCommand, 0);
    SendMessageW(host->contentWindow, WM_COMMAND, 403, 0);
    const auto commands = Calls(kTestPluginCallSoftKeyCommand);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Node, selected);
    EXPECT_EQ(commands[0].Selected, 1) << "401 is the first";
    EXPECT_EQ(commands[1].Node, selected);
    EXPECT_EQ(commands[1].Selected, 0) << "402 is the second";
}

TEST_F(ContentWindowTest, ATapOnTheDesktopClosesThePanel)
{
    Start();
    OpenFully(0);
    ASSERT_EQ(GetActiveWindow(), host->contentWindow);
    CeInjectPen(120, 250, TRUE);
    CeInjectPen(120, 250, FALSE);
    CeRunUntilIdle(0);
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(Calls(kTestPluginCallReleaseNodes).size(), 1u);
    EXPECT_FALSE(IsWindowVisible(Page().menuBar)) << "the soft keys go with the panel";
}

TEST_F(ContentWindowTest, AReloadWhileThePanelIsOpen)
{
    Start();
    OpenFully(0);
    // What the message loop does on UM_RELOAD.
    host.reset();
    EXPECT_TRUE(Calls(kTestPluginCallReleaseNodes).empty())
        << "the old page is not handed back through plugins that are gone";
    Start();
    EXPECT_TRUE(IsWindowVisible(host->tabsWindow));
    EXPECT_FALSE(IsWindowVisible(host->contentWindow));
    EXPECT_EQ(Page().panelState, PanelState::NeverOpened);
    EXPECT_EQ(Page().firstNode, nullptr);
    EXPECT_EQ(host->currentPage, -1);
    EXPECT_EQ(host->tabStrip.selectedTab, -1);
    OpenFully(1);
    EXPECT_EQ(Page().listPlugin, host->plugins[1]) << "the new host opens pages as before";
}

TEST_F(ContentWindowTest, ASwitchWhileABuildRuns)
{
    Configure(kFirstId, [](TestPluginConfig& config) { config.Gate = TRUE; });
    Start();
    OpenPage(0);
    Tick(4);
    ASSERT_TRUE(Page().loading);
    // The worker may not have taken the request yet; the switch must find
    // the build running, not merely asked for.
    PumpUntil([&] { return BuildsAtGate() == 1; });
    SendMessageW(host->tabsWindow, UM_TABS_OPEN, 0, 1);
    ASSERT_EQ(Page().panelState, PanelState::Closing);
    EXPECT_EQ(Page().wipeStep, 6);
    Tick(6);  // the closing ends; the strip's poll loads the next page
    CeRunUntilIdle(10);
    ASSERT_EQ(Page().panelState, PanelState::Opening);
    EXPECT_EQ(Page().pagePlugin, host->plugins[1]);
    WaitForItems();
    EXPECT_EQ(Page().listPlugin, host->plugins[1]);
    const auto builds = Calls(kTestPluginCallBuildNodes);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[0].Instance, host->plugins[0]);
    EXPECT_EQ(builds[0].Cancelled, 1) << "the first page's build was cancelled";
    EXPECT_EQ(builds[1].Instance, host->plugins[1]);
    EXPECT_EQ(Page().firstNode, builds[1].Node);
    Tick(kAnimatedWipeTicks);
    EXPECT_EQ(Page().panelState, PanelState::Open);
    EXPECT_FALSE(Page().showMessage);
}

}  // namespace
}  // namespace vantoro::test
