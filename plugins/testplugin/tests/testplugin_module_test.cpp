// The module as a whole: what it offers the applet, how an instance takes
// its behaviour from the "Data" key and the control entry point, and what
// an instance leaves behind.
#include "testplugin_fixture.h"

namespace {

TEST_F(TestPluginTest, OffersFourPluginsAndOptionsForTheFirstTwo)
{
    AvailablePluginInfo entries[kMaxAvailablePlugins] = {};
    INT count = kMaxAvailablePlugins;
    ASSERT_NE(query_(entries, &count), 0);
    ASSERT_EQ(count, kTestPluginIdCount);
    for (INT i = 0; i < count; ++i) {
        const INT id = kTestPluginFirstId + i;
        EXPECT_EQ(entries[i].PluginId, id);
        EXPECT_EQ(std::u16string(entries[i].Name), u"Test Plugin " + Decimal(id));
        EXPECT_EQ(settings_(id) != nullptr, id < kTestPluginFirstIdWithoutOptions) << "id " << id;
    }
    EXPECT_EQ(settings_(kTestPluginFirstId + kTestPluginIdCount), nullptr);

    INT small = kTestPluginIdCount - 1;
    EXPECT_EQ(query_(entries, &small), 0) << "four plugins do not fit in three entries";
    const auto queries = LogOf(kTestPluginCallQueryAvailablePlugins);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].Count, kMaxAvailablePlugins);
    EXPECT_EQ(queries[1].Result, 0);
}

TEST_F(TestPluginTest, OptionsProcedureCountsItsShowingsInTheKey)
{
    for (INT id : {1, 2}) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Options", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        SettingsProc options = settings_(id);
        ASSERT_NE(options, nullptr);
        const HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
        options(parent, key);
        options(parent, key);
        DWORD shown = 0;
        EXPECT_EQ(RegistryGetDWORD(key, nullptr, kTestPluginValueOptionsShown, &shown), 0);
        EXPECT_EQ(shown, 2u) << "id " << id;
        const auto calls = LogOf(kTestPluginCallSettingsProc);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].PluginId, id);
        EXPECT_EQ(calls[1].Parent, parent);
        EXPECT_EQ(calls[1].Key, key);
        RegCloseKey(key);
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Options");
        Control(kTestPluginClearLog);
    }
}

TEST_F(TestPluginTest, DataValuesOverrideTheDefaults)
{
    const std::vector<DataValue> values = {
        Number(kTestPluginValueNodes, 12),          Number(kTestPluginValueCountDelta, DWORD(-3)),
        Number(kTestPluginValueNullBuild, 1),       Number(kTestPluginValueBuildMs, 250),
        Number(kTestPluginValueIgnoreCancel, 1),    Number(kTestPluginValueGate, 1),
        Number(kTestPluginValueQueryActivate, 0),   Number(kTestPluginValueKeepOpen, 1),
        Number(kTestPluginValueDrawMode, 2),        Number(kTestPluginValueDrawColor, RGB(0, 0, 255)),
        Number(kTestPluginValueCopyBackground, 1),  Number(kTestPluginValueSoftKeyAction1, 2),
        Number(kTestPluginValueSoftKeyAction2, 3),  Number(kTestPluginValueCellWidth, 0),
        Number(kTestPluginValueCellHeight, 40),     Number(kTestPluginValueReloadOnBuild, 1),
        Text(kTestPluginValueSoftKey1, u"Menu"),    Text(kTestPluginValueSoftKey2, u"A label far too long to fit"),
    };
    CVantoroPlugin* plugin = Create(1, values);
    ASSERT_NE(plugin, nullptr);
    const TestPluginConfig config = ConfigOf(plugin);
    EXPECT_EQ(config.Nodes, 12);
    EXPECT_EQ(config.CountDelta, -3);
    EXPECT_TRUE(config.NullBuild);
    EXPECT_EQ(config.BuildMs, 250u);
    EXPECT_TRUE(config.IgnoreCancel && config.Gate && config.KeepOpen && config.CopyBackground);
    EXPECT_EQ(config.QueryActivate, 0);
    EXPECT_EQ(config.DrawMode, kTestPluginDrawFillNoCaption);
    EXPECT_EQ(config.DrawColor, RGB(0, 0, 255));
    EXPECT_EQ(config.SoftKeyAction1, kTestPluginActionClosePanel);
    EXPECT_EQ(config.SoftKeyAction2, kTestPluginActionActivate);
    EXPECT_EQ(config.CellWidth, 0);
    EXPECT_EQ(config.CellHeight, 40);
    EXPECT_TRUE(config.ReloadOnBuild);
    EXPECT_EQ(std::u16string(config.SoftKey1), u"Menu");
    EXPECT_EQ(std::u16string(config.SoftKey2), u"A label far too lon") << "cut to the record's 19 characters";

    // Values of the wrong type and missing values keep the id's defaults.
    CVantoroPlugin* plain = Create(2, {Text(kTestPluginValueNodes, u"7")});
    const TestPluginConfig defaults = ConfigOf(nullptr, 2);
    EXPECT_EQ(ConfigOf(plain).Nodes, defaults.Nodes);
    EXPECT_EQ(defaults.Nodes, 5);
    EXPECT_EQ(defaults.QueryActivate, 1);
    EXPECT_EQ(defaults.CellWidth, kTestPluginCellUnchanged);
}

TEST_F(TestPluginTest, OmitLeavesTheNamedProceduresNull)
{
    struct Row {
        DWORD omit;
        std::vector<bool> present;  // DrawNode .. SoftKeyCommand
    };
    const Row rows[] = {
        {0, {true, true, true, true, true, true, true}},
        {kTestPluginOmitBuildNodes, {true, true, true, false, true, true, true}},
        {kTestPluginOmitDrawNode | kTestPluginOmitGetSoftKeys, {false, true, true, true, true, false, true}},
        {0x7F, {false, false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        CVantoroPlugin* plugin = Create(3, {Number(kTestPluginValueOmit, row.omit)});
        const std::vector<bool> present = {
            plugin->DrawNode != nullptr,    plugin->ActivateNode != nullptr, plugin->QueryActivateNode != nullptr,
            plugin->BuildNodes != nullptr,  plugin->ReleaseNodes != nullptr, plugin->GetSoftKeys != nullptr,
            plugin->SoftKeyCommand != nullptr,
        };
        EXPECT_EQ(present, row.present) << "Omit " << row.omit;

        // Setting the instance's behaviour at run time sets its procedures too.
        TestPluginConfig config = ConfigOf(plugin);
        config.Omit = 0;
        ASSERT_TRUE(SetConfig(plugin, 0, config));
        EXPECT_NE(plugin->BuildNodes, nullptr) << "Omit " << row.omit;
    }
}

TEST_F(TestPluginTest, SettingAnIdReachesItsLiveInstancesAndResetUndoesTheDefaults)
{
    CVantoroPlugin* first = Create(1);
    CVantoroPlugin* other = Create(2);
    TestPluginConfig config = ConfigOf(nullptr, 1);
    config.Nodes = 9;
    ASSERT_TRUE(SetConfig(nullptr, 1, config));
    EXPECT_EQ(ConfigOf(first).Nodes, 9);
    EXPECT_EQ(ConfigOf(other).Nodes, 5);
    EXPECT_EQ(ConfigOf(Create(1)).Nodes, 9) << "a new instance of the id starts from its defaults";

    ASSERT_TRUE(Control(kTestPluginReset));
    EXPECT_EQ(ConfigOf(nullptr, 1).Nodes, 5);
    EXPECT_EQ(ConfigOf(first).Nodes, 9) << "live instances keep theirs";
    EXPECT_TRUE(Log().empty());

    EXPECT_FALSE(SetConfig(nullptr, kTestPluginFirstId + kTestPluginIdCount, config)) << "an id not offered";
    CVantoroPlugin stranger{};
    EXPECT_FALSE(SetConfig(&stranger, 0, config)) << "a record the module did not make";
    EXPECT_FALSE(Control(kTestPluginOpenGate, nullptr, 0));
    EXPECT_FALSE(Control(static_cast<TestPluginCommandId>(99)));
}

TEST_F(TestPluginTest, DestroyFreesTheListsTheHostNeverReleased)
{
    CVantoroPlugin* plugin = Create(1, {Number(kTestPluginValueNodes, 3)});
    BuildCall build;
    CVantoroNode* replaced = build.Run(plugin);
    CVantoroNode* shown = build.Run(plugin);
    ASSERT_TRUE(replaced && shown);
    EXPECT_EQ(State(plugin).LiveLists, 2);
    EXPECT_EQ(State().LiveInstances, 1);

    plugin->ReleaseNodes(plugin, shown, 0);
    EXPECT_EQ(State(plugin).LiveLists, 1);
    Destroy(plugin);
    EXPECT_EQ(State().LiveInstances, 0);
    EXPECT_EQ(State().LiveLists, 0);

    const auto log = Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.front().Call, kTestPluginCallCreatePluginInstance);
    EXPECT_EQ(log.front().Instance, plugin);
    EXPECT_EQ(log.front().Host, &host_);
    EXPECT_EQ(log.front().CellWidth, 60);
    EXPECT_EQ(log.front().CellHeight, 53);
    EXPECT_NE(log.front().Key, nullptr);
    EXPECT_EQ(log.back().Call, kTestPluginCallDestroyPluginInstance);
    EXPECT_EQ(log.back().PluginId, 1);
    EXPECT_EQ(log.back().Result, 1);
}

}  // namespace
