// The programs page on a device of the test's own: what it lists from the
// programs folder, and that choosing an item starts its program.
#include "../../common/tests/sample_plugin_fixture.h"

#include "user/tests/device_fixture.h"

namespace {

constexpr const char* kFolder = "Windows/Start Menu/Programs/";

class ProgramsPluginTest : public SamplePluginTest {
protected:
    void SetUp() override { Load(PROGRAMS_MODULE_PATH, "programs.dll"); }

    void Make(const std::string& name, const std::string& contents = "x")
    {
        const std::filesystem::path path = Fs() / (kFolder + name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    void TearDown() override
    {
        std::filesystem::remove_all(Fs() / "Windows/Start Menu");
        SamplePluginTest::TearDown();
    }
};

TEST_F(ProgramsPluginTest, OffersOnePluginWithoutOptions)
{
    AvailablePluginInfo entries[kMaxAvailablePlugins] = {};
    INT count = kMaxAvailablePlugins;
    ASSERT_NE(query_(entries, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0].PluginId, 0);
    EXPECT_EQ(std::u16string(entries[0].Name), u"Programs");
    EXPECT_EQ(settings_(0), nullptr);
    INT none = 0;
    EXPECT_EQ(query_(entries, &none), 0) << "no room for the one plugin";
}

TEST_F(ProgramsPluginTest, ListsProgramsAndShortcutsByNameWithTheirTargets)
{
    Make("Notes.lnk", "18#\\windows\\notes.exe");
    Make("calc.exe");
    Make("Zeta.LNK", "21#\"\\windows\\a b.exe\" -x");
    Make("broken.lnk", "not a shortcut");
    Make("readme.txt");
    Make("Games/Chess.lnk", "19#\\windows\\chess.exe");
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    const std::vector<std::u16string> titles = {u"broken", u"calc", u"Notes", u"Zeta"};
    ASSERT_EQ(Titles(first), titles);
    EXPECT_EQ(build.count, 4);
    const std::vector<std::u16string> subtitles = {u"(no target)", u"calc.exe", u"notes.exe", u"a b.exe"};
    const auto nodes = Chain(first);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(std::u16string(nodes[i]->Subtitle), subtitles[i]) << "node " << i;
        EXPECT_EQ(nodes[i]->Index, static_cast<INT>(i));
        EXPECT_EQ(nodes[i]->Icon, nullptr) << "the host's own icon";
        EXPECT_EQ(nodes[i]->Picture, nullptr);
    }
    EXPECT_EQ(build.cellWidth, 60) << "the host's cell size stays";
    plugin->ReleaseNodes(plugin, first, 0);
}

// The file the build installs at a device path, from the table cedev init
// reads: one "device path<TAB>built file" line per file.
std::filesystem::path InstalledFile(const std::u16string& devicePath)
{
    std::ifstream manifest(CEDEV_INSTALL_MANIFEST);
    std::string line;
    while (std::getline(manifest, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && ce::EqualsIgnoreCase(ce::FromUtf8(line.substr(0, tab)), devicePath))
            return line.substr(tab + 1);
    }
    return {};
}

TEST_F(ProgramsPluginTest, ProgramsShowTheirOwnIconsUntilReleased)
{
    const std::filesystem::path notes = InstalledFile(u"\\windows\\notes.exe");
    ASSERT_FALSE(notes.empty()) << "notes.exe is in the device's install table";
    std::filesystem::create_directories(Fs() / "Windows");
    std::filesystem::copy_file(notes, Fs() / "Windows/notes.exe", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(Fs() / kFolder);
    std::filesystem::copy_file(notes, Fs() / kFolder / "Pad.exe");
    Make("Notes.lnk", "18#\\windows\\notes.exe");
    Make("calc.exe");
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    ASSERT_EQ(Titles(first), (std::vector<std::u16string>{u"calc", u"Notes", u"Pad"}));
    const auto nodes = Chain(first);
    EXPECT_EQ(nodes[0]->Icon, nullptr) << "a program without icons: the host's own icon";
    const int expected = 32 * std::min(ce::test::InProcessDevice::kWidth, ce::test::InProcessDevice::kHeight) / 240;
    for (size_t i : {1u, 2u}) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(nodes[i]->Icon, &info)) << "node " << i << ": the shortcut's program, the program";
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, expected) << "node " << i;
        EXPECT_EQ(bm.bmHeight, expected) << "node " << i;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    const HICON icons[] = {nodes[1]->Icon, nodes[2]->Icon};
    plugin->ReleaseNodes(plugin, first, 0);
    for (HICON icon : icons)
        EXPECT_FALSE(DestroyIcon(icon)) << "destroyed with the nodes";
}

TEST_F(ProgramsPluginTest, EmptyFolderAndCancelledBuildGiveNoList)
{
    CVantoroPlugin* plugin = Create(0);
    BuildCall empty;
    EXPECT_EQ(empty.Run(plugin), nullptr) << "no programs folder";
    EXPECT_EQ(empty.count, 0);
    Make("calc.exe");
    BuildCall cancelled;
    RaiseBuildNodeCancelled(&cancelled.cancel);
    EXPECT_EQ(cancelled.Run(plugin), nullptr);
    EXPECT_EQ(cancelled.count, 0);
}

TEST_F(ProgramsPluginTest, SoftKeysRefreshAndClose)
{
    CVantoroPlugin* plugin = Create(0);
    SoftKey keys[2] = {};
    plugin->GetSoftKeys(plugin, &keys[0], &keys[1]);
    EXPECT_EQ(std::u16string(keys[0].Label), u"Refresh");
    EXPECT_EQ(std::u16string(keys[1].Label), u"Close");
    EXPECT_TRUE(keys[0].Visible && keys[1].Visible);
    plugin->SoftKeyCommand(plugin, nullptr, 1);
    plugin->SoftKeyCommand(plugin, nullptr, 0);
    EXPECT_EQ(host_.Services(), (std::vector<std::string>{"RequestBuildNodes", "ClosePanel"}));
    EXPECT_EQ(plugin->QueryActivateNode, nullptr) << "choosing plays the closing wipe";
}

TEST_F(ProgramsPluginTest, ChoosingAShortcutStartsItsProgramWithItsParameters)
{
    const std::filesystem::path probe = Fs() / "Windows/probe.exe";
    std::filesystem::create_directories(probe.parent_path());
    std::filesystem::copy_file(CEDEV_PROBE_PATH, probe, std::filesystem::copy_options::overwrite_existing);
    Make("Probe.lnk", "52#\\windows\\probe.exe window ProgramsProbe 0 0 20 20 0xF800");
    CVantoroPlugin* plugin = Create(0);
    BuildCall build;
    CVantoroNode* first = build.Run(plugin);
    ASSERT_NE(first, nullptr);
    BYTE keepOpen = 0;
    plugin->ActivateNode(plugin, first, &keepOpen);
    EXPECT_EQ(keepOpen, 0) << "the panel closes";
    ASSERT_TRUE(CeWaitDeviceIdle(10000));
    HWND window = FindWindowW(u"ProgramsProbe", nullptr);
    ASSERT_NE(window, nullptr) << "the program runs with the shortcut's parameters";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    TerminateProcess(process, 0);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    plugin->ReleaseNodes(plugin, first, 0);
}

}  // namespace
