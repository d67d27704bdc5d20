// The Settings program on a device in the test process: what each module
// hears, in order, as the list is filled, an applet is opened by pen or
// key, and the list closes; modules that cannot be used; the command line
// that opens one applet at once.
#include "control_panel.h"
#include "ctlpnl_ids.h"
#include "test_applet.h"

#include "user/tests/device_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ctlpnl::test {
namespace {

namespace fs = std::filesystem;

fs::path DeviceWindowsFolder()
{
    return fs::path(std::getenv(CEDEV_DEVICE_ENV)) / "fs" / "windows";
}

const char* MessageName(UINT message)
{
    switch (message) {
    case CPL_INIT: return "CPL_INIT";
    case CPL_GETCOUNT: return "CPL_GETCOUNT";
    case CPL_INQUIRE: return "CPL_INQUIRE";
    case CPL_SELECT: return "CPL_SELECT";
    case CPL_DBLCLK: return "CPL_DBLCLK";
    case CPL_STOP: return "CPL_STOP";
    case CPL_EXIT: return "CPL_EXIT";
    case CPL_NEWINQUIRE: return "CPL_NEWINQUIRE";
    default: return "?";
    }
}

std::string Describe(const AppletLog& log)
{
    std::ostringstream out;
    for (const AppletCall& call : log)
        out << "  " << MessageName(call.message) << " " << call.lParam1 << " " << call.lParam2 << "\n";
    return out.str();
}

::testing::AssertionResult SameCalls(const AppletLog& expected, const AppletLog& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected:\n" << Describe(expected) << "actual:\n" << Describe(actual);
}

// The logging module's life when nothing is opened: lParam2 of
// CPL_NEWINQUIRE (the record) is logged as 0.
const AppletLog kListed = {{CPL_INIT, 0, 0}, {CPL_GETCOUNT, 0, 0}, {CPL_NEWINQUIRE, 0, 0}, {CPL_NEWINQUIRE, 1, 0}};
const AppletLog kStopped = {{CPL_STOP, 0, kAlphaData}, {CPL_STOP, 1, kBetaData}, {CPL_EXIT, 0, 0}};

AppletLog Then(std::initializer_list<AppletLog> parts)
{
    AppletLog all;
    for (const AppletLog& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The modules of "\windows", in the list's order: the file names sort
// without case, and a module that cannot be used has one row of its own.
const std::vector<std::u16string> kRows = {
    u"badcount.cpl (unusable)", u"badrecord.cpl (unusable)", u"garbage.cpl (unusable)",
    u"initrefused.cpl (unusable)", u"Alpha", u"Beta", u"noentry.cpl (unusable)"};
constexpr int kBetaRow = 5;

// Every module file is in "\windows" for the whole run, and this test keeps
// each loadable one loaded, so that its log outlives the panel's use of it.
class ControlPanelTest : public ce::test::WindowTest {
protected:
    static void SetUpTestSuite()
    {
        fs::create_directories(DeviceWindowsFolder());
        for (const char* kind : {"logging", "initrefused", "badrecord", "badcount", "noentry"}) {
            const std::string file = std::string(kind) + ".cpl";
            if (!fs::exists(DeviceWindowsFolder() / file))
                fs::copy_file(fs::path(TEST_APPLET_DIR) / file, DeviceWindowsFolder() / file);
        }
        std::ofstream(DeviceWindowsFolder() / "garbage.cpl") << "not a module";
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char16_t* kind : {u"logging", u"initrefused", u"badrecord", u"badcount", u"noentry"}) {
            const std::u16string path = std::u16string(u"\\windows\\") + kind + u".cpl";
            HMODULE module = LoadLibraryW(path.c_str());
            ASSERT_NE(module, nullptr) << ce::ToUtf8(path);
            modules_.push_back(module);
            auto log = reinterpret_cast<TestAppletLogProc>(GetProcAddressW(module, u"TestAppletLog"));
            ASSERT_NE(log, nullptr);
            log()->clear();
            logs_[ce::ToUtf8(kind)] = log();
        }
    }
    void TearDown() override
    {
        panel_.reset();
        for (HMODULE module : modules_)
            FreeLibrary(module);
        WindowTest::TearDown();
    }

    const AppletLog& Log(const std::string& kind) { return *logs_.at(kind); }

    ControlPanel& OpenPanel()
    {
        panel_ = std::make_unique<ControlPanel>(GetModuleHandleW(nullptr));
        EXPECT_NE(panel_->Create(), nullptr);
        ce::test::Settle();
        return *panel_;
    }
    std::vector<std::u16string> Rows() const
    {
        std::vector<std::u16string> rows;
        const auto count = static_cast<int>(SendMessageW(panel_->List(), LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            WCHAR text[64] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(panel_->List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }
    // A point of the row's icon on the screen.
    POINT IconCentre(int row) const
    {
        RECT r{LVIR_ICON, 0, 0, 0};
        SendMessageW(panel_->List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(panel_->List(), &p);
        return p;
    }
public:
    void TapRow(int row)
    {
        SendMessageW(panel_->List(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        ce::test::Settle();
        const POINT p = IconCentre(row);
        CeInjectPen(p.x, p.y, TRUE);
        CeInjectPen(p.x, p.y, FALSE);
        ce::test::Settle();
    }
    void FocusRow(int row)
    {
        LVITEMW item{};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(panel_->List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

protected:
    std::unique_ptr<ControlPanel> panel_;
    std::vector<HMODULE> modules_;
    std::map<std::string, AppletLog*> logs_;
};

TEST_F(ControlPanelTest, EveryModuleIsListedAndOnlyUsableOnesAreKeptTalkingTo)
{
    OpenPanel();
    EXPECT_EQ(Rows(), kRows);
    EXPECT_TRUE(SameCalls(kListed, Log("logging")));
    EXPECT_TRUE(SameCalls({{CPL_INIT, 0, 0}}, Log("initrefused"))) << "a refused CPL_INIT ends the conversation";
    EXPECT_TRUE(SameCalls({{CPL_INIT, 0, 0}, {CPL_GETCOUNT, 0, 0}, {CPL_EXIT, 0, 0}}, Log("badcount")));
    EXPECT_TRUE(SameCalls({{CPL_INIT, 0, 0}, {CPL_GETCOUNT, 0, 0}, {CPL_NEWINQUIRE, 0, 0}, {CPL_EXIT, 0, 0}},
                          Log("badrecord")))
        << "a record of neither size: the module is let go at once";
    EXPECT_TRUE(Log("noentry").empty());

    panel_.reset();
    EXPECT_TRUE(SameCalls(Then({kListed, kStopped}), Log("logging"))) << "CPL_STOP for each applet, then CPL_EXIT";
    EXPECT_EQ(Log("badcount").size(), 3u) << "a module let go hears nothing more";
}

// Each way of opening an applet from the list: CPL_DBLCLK names the applet
// within its module and the first page.
struct OpenCase {
    const char* name;
    std::function<void(ControlPanelTest&)> open;
};

class OpeningTest : public ControlPanelTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningTest, OpensTheChosenApplet)
{
    OpenPanel();
    GetParam().open(*this);
    EXPECT_TRUE(SameCalls(Then({kListed, {{CPL_DBLCLK, 1, 0}}}), Log("logging")));
    EXPECT_TRUE(IsWindow(panel_->Window())) << "the list stays for the next applet";
    EXPECT_EQ(GetForegroundWindow(), panel_->Window());
}

void Key(UINT key)
{
    CeInjectKey(key, TRUE);
    CeInjectKey(key, FALSE);
    ce::test::Settle();
}

INSTANTIATE_TEST_SUITE_P(
    ControlPanel, OpeningTest,
    ::testing::Values(OpenCase{"Tap", [](ControlPanelTest& t) { t.TapRow(kBetaRow); }},
                      OpenCase{"Enter",
                               [](ControlPanelTest& t) {
                                   t.FocusRow(kBetaRow);
                                   Key(VK_RETURN);
                               }},
                      OpenCase{"ActionKey",
                               [](ControlPanelTest& t) {
                                   t.FocusRow(kBetaRow);
                                   Key(0x86);  // the device's action key
                               }}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(ControlPanelTest, AnUnusableModuleIsNeverOpened)
{
    OpenPanel();
    for (int row : {0, 1, 2, 3, 6}) {
        TapRow(row);
        FocusRow(row);
        Key(VK_RETURN);
    }
    EXPECT_TRUE(SameCalls(kListed, Log("logging")));
    EXPECT_EQ(Log("badrecord").size(), 4u);
    EXPECT_TRUE(IsWindow(panel_->Window()));
}

// The applet's own icon, the program's for an applet that brings none.
TEST_F(ControlPanelTest, EachAppletShowsItsIcon)
{
    OpenPanel();
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(panel_->List(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 3) << "the program's two icons and Alpha's";
    const POINT alpha = IconCentre(4);
    EXPECT_EQ(ce::test::PaintedPixel(alpha.x, alpha.y), kAlphaIconPixel);
    const POINT beta = IconCentre(kBetaRow);
    EXPECT_NE(ce::test::PaintedPixel(beta.x, beta.y), kAlphaIconPixel);
}

// The ok in the taskbar and Escape close the list; the modules hear the
// end only then.
TEST_F(ControlPanelTest, OkAndEscapeCloseTheList)
{
    for (const UINT key : {0u, static_cast<UINT>(VK_ESCAPE)}) {
        OpenPanel();
        EXPECT_TRUE(GetWindowLongW(panel_->Window(), GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) << "the ok button shows";
        if (key)
            Key(key);
        else
            PostMessageW(panel_->Window(), WM_COMMAND, IDOK, 0);
        ce::test::Settle();
        EXPECT_FALSE(IsWindow(panel_->Window())) << key;
        EXPECT_TRUE(SameCalls(kListed, Log("logging"))) << key;
        panel_.reset();
        EXPECT_TRUE(SameCalls(Then({kListed, kStopped}), Log("logging")));
        logs_.at("logging")->clear();
    }
}

// The list covers the visible desktop as the screen turns, and its view
// follows, showing every row again.
TEST_F(ControlPanelTest, TheListFollowsTheScreenAsItTurns)
{
    OpenPanel();
    for (const int degrees : {90, 0}) {
        ASSERT_TRUE(CeSetOrientation(degrees));
        ce::test::Settle();
        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
        RECT window{}, list{};
        GetWindowRect(panel_->Window(), &window);
        EXPECT_TRUE(EqualRect(&window, &sip.rcVisibleDesktop)) << degrees << " degrees";
        GetWindowRect(panel_->List(), &list);
        EXPECT_TRUE(EqualRect(&list, &window)) << degrees << " degrees";
        EXPECT_EQ(Rows(), kRows);
    }
}

// "NAME.cpl,INDEX[,PAGE]": the applet opens at once, at its page, within
// the module's whole conversation.
struct ArgumentCase {
    const char16_t* commandLine;
    int exitCode;
    AppletLog logging;  // what the logging module hears
};

TEST_F(ControlPanelTest, TheCommandLineOpensOneAppletAtOnce)
{
    const ArgumentCase cases[] = {
        {u"logging.cpl,1,3", 0, Then({kListed, {{CPL_DBLCLK, 1, 3}}, kStopped})},
        {u"\"logging.cpl,0\"", 0, Then({kListed, {{CPL_DBLCLK, 0, 0}}, kStopped})},
        {u"\\windows\\LOGGING.CPL, 1 ,2", 0, Then({kListed, {{CPL_DBLCLK, 1, 2}}, kStopped})},
        {u"logging.cpl", 0, Then({kListed, {{CPL_DBLCLK, 0, 0}}, kStopped})},
        {u"logging.cpl,2", 1, Then({kListed, kStopped})},
        {u"logging.cpl,-1", 1, {}},
        {u"logging.cpl,x", 1, {}},
        {u"logging.cpl,1,2,3", 1, {}},
        {u",1", 1, {}},
        {u"initrefused.cpl,0", 1, {}},
        {u"noentry.cpl,0", 1, {}},
        {u"garbage.cpl,0", 1, {}},
        {u"missing.cpl,0", 1, {}},
    };
    for (const ArgumentCase& row : cases) {
        logs_.at("logging")->clear();
        EXPECT_EQ(ControlPanelMain(GetModuleHandleW(nullptr), row.commandLine), row.exitCode)
            << ce::ToUtf8(row.commandLine);
        EXPECT_TRUE(SameCalls(row.logging, Log("logging"))) << ce::ToUtf8(row.commandLine);
    }
    EXPECT_EQ(FindWindowW(ControlPanel::kClassName, nullptr), nullptr) << "no list was shown";
}

TEST(AppletModuleTest, TheFileNameIsThePathsLastPart)
{
    EXPECT_EQ(AppletModule(u"\\windows\\missing.cpl", nullptr).FileName(), u"missing.cpl");
    EXPECT_EQ(AppletModule(u"\\windows\\missing.cpl", nullptr).Fault(), ModuleFault::NotLoadable);
}

}  // namespace
}  // namespace ctlpnl::test
