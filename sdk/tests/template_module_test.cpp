// Installs the out-of-tree plugin template into the test program's device
// and drives it through the exports the way the host and the applet do,
// its options dialog with the pen and the keys.
#include "user/tests/device_fixture.h"

#include <VantoroPlugin.h>
#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The template's control ids, as its resource.h gives them.
constexpr int kShowSubtitlesId = 201;
constexpr const WCHAR* kShowSubtitles = u"ShowSubtitles";
constexpr const WCHAR* kDataKeyPath = u"Software\\TemplateTest\\Data";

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
    // The module stays loaded from one test to the next: it is copied once.
    void SetUp() override
    {
        const fs::path plugins = fs::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs" / VANTORO_PLUGINS_FS_DIR;
        fs::create_directories(plugins);
        fs::copy_file(TEMPLATE_MODULE_PATH, plugins / "template.dll", fs::copy_options::skip_existing);

        std::u16string path = kVantoroPluginsFolder;
        path += u"template.dll";
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr) << "LoadLibraryW failed with " << GetLastError();
    }

    void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, kDataKeyPath); }

    // A fresh "Data" key, open with all access as the applet opens it.
    static HKEY DataKey()
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, kDataKeyPath);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kDataKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    // The setting as the key holds it; 0xFFFFFFFF for none.
    static DWORD Stored(HKEY key)
    {
        DWORD value = 0xFFFFFFFFu, size = sizeof(value);
        RegQueryValueExW(key, kShowSubtitles, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        return value;
    }

    template <typename Fn>
    Fn Export(const WCHAR* name)
    {
        return reinterpret_cast<Fn>(GetProcAddressW(module_, name));
    }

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
    EXPECT_NE(settings(0), nullptr) << "the template's plugin has options";
    EXPECT_EQ(settings(1), nullptr) << "a plugin the module does not offer has none";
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

// Uses the options dialog as a person does, from a thread of its own while
// the options procedure's modal loop runs; each step waits for its effect
// before the next, as the device aims a tap or a key when it arrives.
class DialogUser {
public:
    enum Step { kTapCheckBox, kTapOk, kEnter, kEscape };

    explicit DialogUser(std::vector<Step> steps)
        : thread_([steps] {
              HWND dialog = nullptr;
              while (!(dialog = FindWindowW(WC_DIALOG, u"Template Options")) || GetForegroundWindow() != dialog)
                  std::this_thread::yield();
              for (Step step : steps)
                  Take(dialog, step);
          })
    {
    }
    ~DialogUser() { thread_.join(); }

private:
    static void Tap(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        CeInjectPen((r.left + r.right) / 2, (r.top + r.bottom) / 2, TRUE);
        CeInjectPen((r.left + r.right) / 2, (r.top + r.bottom) / 2, FALSE);
    }
    static void Key(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
    }
    static void Take(HWND dialog, Step step)
    {
        switch (step) {
        case kTapCheckBox: {
            const UINT before = IsDlgButtonChecked(dialog, kShowSubtitlesId);
            Tap(GetDlgItem(dialog, kShowSubtitlesId));
            while (IsDlgButtonChecked(dialog, kShowSubtitlesId) == before)
                std::this_thread::yield();
            break;
        }
        case kTapOk:
            Tap(GetDlgItem(dialog, IDOK));
            break;
        case kEnter:
        case kEscape:
            Key(step == kEnter ? VK_RETURN : VK_ESCAPE);
            break;
        }
    }

    std::thread thread_;
};

// The options procedure shows the setting the key holds (subtitles shown
// when it holds none) and writes it only on OK; a plugin created with the
// key afterwards shows its items as the setting says.
TEST_F(TemplateModuleTest, OptionsDialogWritesTheSettingOnOkOnly)
{
    using S = DialogUser;
    struct Row {
        const char* name;
        std::vector<S::Step> steps;
        INT answer;
        DWORD stored;  // 0xFFFFFFFF: nothing written
    } rows[] = {
        {"enter at once", {S::kEnter}, 1, 1},
        {"the check box, then OK", {S::kTapCheckBox, S::kTapOk}, 1, 0},
        {"the check box, then escape", {S::kTapCheckBox, S::kEscape}, 0, 0xFFFFFFFFu},
    };
    auto settings = Export<PFN_GetSettingsProc>(kGetSettingsProcExport);
    auto create = Export<PFN_CreatePluginInstance>(kCreatePluginInstanceExport);
    auto destroy = Export<PFN_DestroyPluginInstance>(kDestroyPluginInstanceExport);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    for (const Row& row : rows) {
        HKEY key = DataKey();
        INT answer = -1;
        {
            DialogUser user(row.steps);
            answer = settings(0)(nullptr, key);
        }
        EXPECT_EQ(answer, row.answer) << row.name;
        EXPECT_EQ(Stored(key), row.stored) << row.name;

        RecordingHost host;
        CVantoroPlugin* plugin = nullptr;
        create(&host, 0, &plugin, key, 60, 53);
        ASSERT_NE(plugin, nullptr);
        BuildNodeCancel cancel{&host, 0};
        INT count = 0, cellWidth = 60, cellHeight = 53;
        const CVantoroNode* first = plugin->BuildNodes(plugin, &cancel, &count, &cellWidth, &cellHeight, 224, 117);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::u16string(first->Subtitle), row.stored == 0 ? u"" : u"The first item") << row.name;
        destroy(plugin);
        ::operator delete(plugin);
        RegCloseKey(key);
    }
}

}  // namespace
