// Discovery: which modules of the plugins folder are loaded, asked, kept or
// unloaded again, and the plugins each contributes.
#include "Applet.h"
#include "installed_plugins.h"

#include "user/tests/device_fixture.h"

#include <string>
#include <vector>

namespace vantoro::test {
namespace {

constexpr const WCHAR* kCountsKey = u"Software\\OfferModules";

class PluginDiscoveryTest : public ce::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        InstallPluginsOnce();
        RegDeleteKeyW(HKEY_CURRENT_USER, kCountsKey);
        ASSERT_TRUE(g_discovered.available.empty() && g_discovered.modules.empty());
    }
    void TearDown() override
    {
        ReleaseDiscoveredPlugins();
        RegDeleteKeyW(HKEY_CURRENT_USER, kCountsKey);
        WindowTest::TearDown();
    }

    // How often the module tagged `tag` saw `what` ("Loaded", "Unloaded",
    // "Asked").
    static DWORD Counted(const std::u16string& tag, const WCHAR* what)
    {
        DWORD count = 0;
        RegistryGetDWORD(HKEY_CURRENT_USER, (std::u16string(kCountsKey) + u"\\" + tag).c_str(), what, &count);
        return count;
    }

    // The file name (without the folder) of a loaded module.
    static std::u16string FileOf(HMODULE module)
    {
        WCHAR path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        std::u16string name(path);
        return name.substr(name.find_last_of(u'\\') + 1);
    }

    static bool Kept(const std::u16string& file)
    {
        for (HMODULE module : g_discovered.modules) {
            if (FileOf(module) == file)
                return true;
        }
        return false;
    }

    // The names offered from `file`, in discovery's order, checking that
    // each entry names its file and module and has the module's ids from
    // firstId on.
    static std::vector<std::u16string> OfferedFrom(const std::u16string& file, INT firstId = 10)
    {
        std::vector<std::u16string> names;
        for (const AvailablePlugin* plugin : g_discovered.available) {
            if (plugin->file != file)
                continue;
            EXPECT_EQ(FileOf(plugin->module), file);
            EXPECT_EQ(plugin->pluginId, firstId + INT(names.size())) << ce::ToUtf8(file);
            names.emplace_back(plugin->name);
        }
        return names;
    }
};

TEST_F(PluginDiscoveryTest, EachModuleContributesWhatItOffersAndStaysLoadedOnlyWhenItAnswered)
{
    struct Row {
        const char16_t* tag;
        const char16_t* file;
        std::vector<std::u16string> offered;
        DWORD loaded, asked, unloaded;
        bool kept;
    };
    const std::u16string fullName(52, u'L');
    const Row rows[] = {
        {u"clock", u"offer_clock.dll", {u"Clock"}, 1, 1, 0, true},
        {u"agenda", u"offer_agenda.dll", {u"Agenda"}, 1, 1, 0, true},
        {u"nothing", u"offer_nothing.dll", {}, 1, 1, 0, true},
        {u"many", u"offer_many.dll", std::vector<std::u16string>(100, u"Many"), 1, 1, 0, true},
        {u"negative", u"offer_negative.dll", {}, 1, 1, 0, true},
        {u"refuse", u"offer_refuse.dll", {}, 1, 1, 1, false},
        {u"noexport", u"offer_noexport.dll", {}, 1, 0, 1, false},
        {u"notes", u"NOTES.DLL", {}, 0, 0, 0, false},
        {u"longname", u"offer_longname.dll", {fullName}, 1, 1, 0, true},
    };

    DiscoverPlugins();

    for (const Row& row : rows) {
        SCOPED_TRACE(ce::ToUtf8(row.file));
        EXPECT_EQ(OfferedFrom(row.file), row.offered);
        EXPECT_EQ(Counted(row.tag, u"Loaded"), row.loaded);
        EXPECT_EQ(Counted(row.tag, u"Asked"), row.asked);
        EXPECT_EQ(Counted(row.tag, u"Unloaded"), row.unloaded);
        EXPECT_EQ(Kept(row.file), row.kept);
    }
    EXPECT_EQ(OfferedFrom(kTestPluginModuleName, kTestPluginFirstId).size(), size_t(kTestPluginIdCount));
    EXPECT_FALSE(Kept(u"folder.dll"));

    // The kept modules stay loaded until the sheet has closed.
    ReleaseDiscoveredPlugins();
    for (const Row& row : rows) {
        SCOPED_TRACE(ce::ToUtf8(row.file));
        EXPECT_EQ(Counted(row.tag, u"Unloaded"), row.loaded);
    }
}

}  // namespace
}  // namespace vantoro::test
