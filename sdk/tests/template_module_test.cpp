// Installs the out-of-tree plugin template into a device of its own and
// drives it through the exports the way the host and the applet do.
#include <VantoroPlugin.h>
#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace fs = std::filesystem;

namespace {

// The host services a plugin may call; records the last one.
class RecordingHost final : public CVantoro {
public:
    const char* called = "";

    void OpenPluginDataKey(CVantoroPlugin*, HKEY* key) override { *key = nullptr; }
    void BuildNodesDone(CVantoroPlugin*, CVantoroNode*, INT) override {}
    void RequestBuildNodes(CVantoroPlugin*) override { called = "RequestBuildNodes"; }
    void ClosePanel(CVantoroPlugin*) override { called = "ClosePanel"; }
    void CopyBackground(CVantoroPlugin*, HDC, const INT*) override {}
    void Activate(LPARAM) override {}
};

class TemplateModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vantoro-template-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        device_ = pattern;
        setenv(CEDEV_DEVICE_ENV, device_.c_str(), 1);
        const fs::path plugins = device_ / "fs" / VANTORO_PLUGINS_FS_DIR;
        fs::create_directories(plugins);
        fs::copy_file(TEMPLATE_MODULE_PATH, plugins / "template.dll");

        std::u16string path = kVantoroPluginsFolder;
        path += u"template.dll";
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr) << "LoadLibraryW failed with " << GetLastError();
    }

    void TearDown() override
    {
        unsetenv(CEDEV_DEVICE_ENV);
        fs::remove_all(device_);
    }

    template <typename Fn>
    Fn Export(const WCHAR* name)
    {
        return reinterpret_cast<Fn>(GetProcAddressW(module_, name));
    }

    fs::path device_;
    HMODULE module_ = nullptr;
};

TEST_F(TemplateModuleTest, OffersItsPlugin)
{
    auto query = Export<PFN_QueryAvailablePlugins>(kQueryAvailablePluginsExport);
    ASSERT_NE(query, nullptr);
    AvailablePluginInfo entries[kMaxAvailablePlugins] = {};
    INT count = kMaxAvailablePlugins;
    EXPECT_NE(query(entries, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0].PluginId, 0);
    EXPECT_EQ(std::u16string(entries[0].Name), u"Template");

    auto settings = Export<PFN_GetSettingsProc>(kGetSettingsProcExport);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings(0), nullptr) << "the template has no options";
}

TEST_F(TemplateModuleTest, InstanceBuildsLinkedNodesAndCallsHost)
{
    auto create = Export<PFN_CreatePluginInstance>(kCreatePluginInstanceExport);
    auto destroy = Export<PFN_DestroyPluginInstance>(kDestroyPluginInstanceExport);
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);

    RecordingHost host;
    CVantoroPlugin* plugin = nullptr;
    create(&host, 0, &plugin, nullptr, 60, 53);
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(plugin->BuildNodes, nullptr);

    BuildNodeCancel cancel{&host, 0};
    INT count = 0, cellWidth = 60, cellHeight = 53;
    CVantoroNode* first = plugin->BuildNodes(plugin, &cancel, &count, &cellWidth, &cellHeight, 224, 117);
    ASSERT_EQ(count, 3);
    INT index = 0;
    const CVantoroNode* previous = nullptr;
    for (const CVantoroNode* node = first; node; node = node->Next, ++index) {
        EXPECT_EQ(node->Index, index);
        EXPECT_EQ(node->Prev, previous);
        previous = node;
    }
    EXPECT_EQ(index, count);
    // The texts come from the module's own string table.
    EXPECT_EQ(std::u16string(first->Title), u"First");
    EXPECT_EQ(std::u16string(first->Next->Next->Subtitle), u"The third item");
    ASSERT_NE(plugin->GetSoftKeys, nullptr);
    SoftKey left{}, right{};
    plugin->GetSoftKeys(plugin, &left, &right);
    EXPECT_EQ(std::u16string(left.Label), u"Refresh");
    EXPECT_EQ(std::u16string(right.Label), u"Close");

    RaiseBuildNodeCancelled(&cancel);
    EXPECT_EQ(plugin->BuildNodes(plugin, &cancel, &count, &cellWidth, &cellHeight, 224, 117), nullptr);

    ASSERT_NE(plugin->SoftKeyCommand, nullptr);
    plugin->SoftKeyCommand(plugin, first, 1);
    EXPECT_STREQ(host.called, "RequestBuildNodes");
    plugin->SoftKeyCommand(plugin, first, 0);
    EXPECT_STREQ(host.called, "ClosePanel");

    destroy(plugin);
    ::operator delete(plugin);
}

}  // namespace
