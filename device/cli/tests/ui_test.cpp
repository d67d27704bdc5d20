// cedev ui on a real headless device: the windows of every process with the
// states of their controls, the text form's indentation, a process that
// does not answer, and a dialog and a property sheet driven by taps at the
// places the dump gives.
#include "cedev_fixture.h"
#include "cedev_probe_ids.h"
#include "server/shell_painter.h"

#include <ce/ce.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cedev::test::Cedev;
using cedev::test::CedevTest;
using cedev::test::Result;
using Json = nlohmann::ordered_json;

class UiTest : public CedevTest {
protected:
    Json Dump()
    {
        const Result r = Cedev({"ui", "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        Json dump = Json::parse(r.out, nullptr, false);
        EXPECT_TRUE(dump.is_object()) << r.out;
        return dump;
    }
    void Idle() { ASSERT_EQ(Cedev({"wait-idle"}).status, 0); }
    void Tap(const Json& rect)
    {
        ASSERT_TRUE(rect.is_array()) << rect;
        const int x = (rect[0].get<int>() + rect[2].get<int>()) / 2;
        const int y = (rect[1].get<int>() + rect[3].get<int>()) / 2;
        ASSERT_EQ(Cedev({"tap", std::to_string(x), std::to_string(y)}).status, 0);
        Idle();
    }
};

// Every window of the dump, depth first in the dump's order, with its depth.
void Walk(const Json& windows, int depth, const std::function<void(const Json&, int)>& visit)
{
    for (const Json& window : windows) {
        visit(window, depth);
        Walk(window["children"], depth + 1, visit);
    }
}

// The top-level window of process `pid` that holds a control of id `id`.
Json TopLevelHolding(const Json& dump, int pid, int id)
{
    for (const Json& top : dump["windows"])
        if (top["pid"] == pid)
            for (const Json& child : top["children"])
                if (child["id"] == id)
                    return top;
    ADD_FAILURE() << "no window of " << pid << " holds control " << id << ": " << dump.dump(1);
    return Json::object({{"children", Json::array()}});
}

Json Control(const Json& dialog, int id)
{
    for (const Json& child : dialog["children"])
        if (child["id"] == id)
            return child;
    ADD_FAILURE() << "no control " << id << " in " << dialog.dump(1);
    return Json::object();
}

bool Inside(const Json& inner, const Json& outer)
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

TEST_F(UiTest, ADialogsControlsAreListedWithTheirStates)
{
    Start();
    const int pid = Run("dialog");
    Idle();
    const Json dump = Dump();
    EXPECT_EQ(dump["screen"], Json::array({240, 320}));
    const Json dialog = TopLevelHolding(dump, pid, IDC_PROBE_CHECK);
    EXPECT_EQ(dialog["text"], "Probe");
    EXPECT_EQ(dialog["visible"], true);

    const Json check = Control(dialog, IDC_PROBE_CHECK);
    EXPECT_EQ(check["class"], "Button");
    EXPECT_EQ(check["text"], "Check me");
    EXPECT_EQ(check["checked"], 0);
    EXPECT_EQ(check["focused"], true) << "the first tab stop takes the focus";
    EXPECT_TRUE(Inside(check["rect"], dialog["rect"]));

    const Json list = Control(dialog, IDC_PROBE_LIST);
    EXPECT_EQ(list["class"], "ListBox");
    EXPECT_EQ(list["items"], Json::array({"alpha", "beta", "gamma"}));
    EXPECT_EQ(list["selection"], Json::array({1}));
    ASSERT_EQ(list["itemRects"].size(), 3u);
    for (const Json& rect : list["itemRects"])
        EXPECT_TRUE(rect.is_array() && Inside(rect, list["rect"])) << rect;
    EXPECT_FALSE(Control(dialog, IDOK).contains("checked")) << "a push button holds no check state";

    int focused = 0;
    Walk(dump["windows"], 0, [&](const Json& w, int) { focused += w["focused"] == true; });
    EXPECT_EQ(focused, 1) << "one window of the device has the focus";
}

// One window a line, in the JSON's order, indented by two spaces a level.
TEST_F(UiTest, TheTextFormIndentsChildrenByDepth)
{
    Start();
    Run("dialog");
    Run("window probeBlue 120 200 100 100 0x001F");
    Idle();
    const Json dump = Dump();
    std::vector<std::pair<int, std::string>> expected;
    Walk(dump["windows"], 0, [&](const Json& w, int depth) { expected.emplace_back(depth, w["hwnd"]); });
    const Result text = Cedev({"ui"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::istringstream lines(text.out);
    std::vector<std::pair<int, std::string>> seen;
    for (std::string line; std::getline(lines, line);) {
        const size_t indent = line.find_first_not_of(' ');
        seen.emplace_back(static_cast<int>(indent / 2), line.substr(indent, line.find(' ', indent) - indent));
        EXPECT_EQ(indent % 2, 0u) << line;
    }
    EXPECT_EQ(seen, expected) << text.out;
    EXPECT_GT(expected.size(), 5u) << "the dialog's controls are there";
    EXPECT_NE(text.out.find("\n  0x"), std::string::npos) << text.out;
}

// A stopped process cannot answer: the dump comes all the same, with that
// process's windows as the server knows them.
TEST_F(UiTest, AStoppedProcessDoesNotHoldTheDumpUp)
{
    Start();
    const int dialogPid = Run("dialog");
    const int stopped = Run("window probeBlue 120 200 100 100 0x001F");
    Idle();
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    const Json dump = Dump();
    kill(stopped, SIGCONT);
    bool seen = false;
    for (const Json& top : dump["windows"]) {
        if (top["pid"] != stopped)
            continue;
        seen = true;
        EXPECT_EQ(top["responding"], false);
        EXPECT_EQ(top["class"], "probeBlue");
        EXPECT_EQ(top["rect"], Json::array({120, 200, 220, 300}));
    }
    EXPECT_TRUE(seen) << dump.dump(1);
    const Json dialog = TopLevelHolding(dump, dialogPid, IDC_PROBE_LIST);
    EXPECT_FALSE(dialog.contains("responding"));
    EXPECT_EQ(Control(dialog, IDC_PROBE_LIST)["selection"], Json::array({1})) << "the others answered";
}

// Focus, selection, check states and z-order are in the dump: a second dump
// that differs would show what the first one changed. The screen too stays.
TEST_F(UiTest, TheDumpChangesNothing)
{
    Start();
    Run("window probeBlue 120 200 100 100 0x001F");
    Run("dialog");
    Idle();
    const auto before = Screenshot();
    const Json first = Dump();
    Idle();
    EXPECT_EQ(Dump(), first);
    Idle();
    const auto after = Screenshot();
    EXPECT_EQ(after.rgb, before.rgb);
}

// The top-level window of `pid` of class `className`.
Json TopLevelOfClass(const Json& dump, int pid, const char* className)
{
    for (const Json& top : dump["windows"])
        if (top["pid"] == pid && top["class"] == className)
            return top;
    ADD_FAILURE() << "no " << className << " of " << pid << ": " << dump.dump(1);
    return Json::object();
}

// The dialog driven by the pen at the places the dump gives, and ended by
// Enter: its result says what it saw.
TEST_F(UiTest, TapsAtTheDumpsPlacesDriveADialog)
{
    Start();
    const int pid = Run("dialog");
    Idle();
    Json dialog = TopLevelHolding(Dump(), pid, IDC_PROBE_CHECK);
    EXPECT_EQ(Control(dialog, IDC_PROBE_COMBO)["class"], "ComboBox");
    EXPECT_EQ(Control(dialog, IDC_PROBE_COMBO)["items"], Json::array({"red", "green", "blue"}));
    EXPECT_EQ(Control(dialog, IDC_PROBE_COMBO)["selection"], Json::array({0}));
    Tap(Control(dialog, IDC_PROBE_CHECK)["rect"]);
    dialog = TopLevelHolding(Dump(), pid, IDC_PROBE_CHECK);
    EXPECT_EQ(Control(dialog, IDC_PROBE_CHECK)["checked"], 1);

    Tap(Control(dialog, IDC_PROBE_LIST)["itemRects"][2]);
    dialog = TopLevelHolding(Dump(), pid, IDC_PROBE_CHECK);
    EXPECT_EQ(Control(dialog, IDC_PROBE_LIST)["selection"], Json::array({2}));

    EXPECT_EQ(TopLevelOfClass(Dump(), pid, "ComboLBox")["visible"], false) << "the drop-down list waits hidden";
    Tap(Control(dialog, IDC_PROBE_COMBO)["rect"]);
    Json dump = Dump();
    const Json dropped = TopLevelOfClass(dump, pid, "ComboLBox");
    EXPECT_EQ(dropped["visible"], true) << "a tap on the combo box opens its list";
    EXPECT_EQ(dump["windows"][0]["hwnd"], dropped["hwnd"]) << "above every other window";
    EXPECT_EQ(dropped["items"], Json::array({"red", "green", "blue"}));
    ASSERT_EQ(dropped["itemRects"].size(), 3u);
    Tap(dropped["itemRects"][2]);
    dump = Dump();
    EXPECT_EQ(TopLevelOfClass(dump, pid, "ComboLBox")["visible"], false) << "a choice closes the list";
    EXPECT_EQ(Control(TopLevelHolding(dump, pid, IDC_PROBE_COMBO), IDC_PROBE_COMBO)["selection"], Json::array({2}));

    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(Cedev({"key", "enter"}).status, 0);
    ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0) << "Enter ends the dialog";
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(code, static_cast<DWORD>(IDOK + 10 + 100 * 2)) << "OK, with the box checked and blue chosen";
}

// The control of class `className` among the children of `window`.
Json ChildOfClass(const Json& window, const char* className)
{
    for (const Json& child : window["children"])
        if (child["class"] == className)
            return child;
    ADD_FAILURE() << "no " << className << " in " << window.dump(1);
    return Json::object();
}

// The top-level window of `pid` whose children include a window (a page)
// that holds control `id`, and that page.
std::pair<Json, Json> SheetHolding(const Json& dump, int pid, int id)
{
    for (const Json& top : dump["windows"])
        if (top["pid"] == pid)
            for (const Json& page : top["children"])
                for (const Json& control : page["children"])
                    if (control["id"] == id)
                        return {top, page};
    ADD_FAILURE() << "no page of " << pid << " holds control " << id << ": " << dump.dump(1);
    return {Json::object({{"children", Json::array()}}), Json::object()};
}

// Where the taskbar's ok button lies, found by its face's colour.
Json TaskbarOk(const cedev::test::Image& shot)
{
    const uint32_t face = cedev::test::Rgb(cedev::ShellPainter::kOkFaceColour);
    const int bar = cedev::TaskbarHeight(shot.width, shot.height);
    int left = shot.width, top = bar, right = 0, bottom = 0;
    for (int y = 0; y < bar; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) == face) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
    return right > left ? Json::array({left, top, right, bottom}) : Json();
}

// A sheet of two pages: its tabs switched by taps at the places the dump
// gives, a page made the first time its tab is chosen, and the taskbar's ok
// ending the sheet.
TEST_F(UiTest, TapsSwitchASheetsTabsAndTheTaskbarsOkEndsIt)
{
    Start();
    const int pid = Run("sheet");
    Idle();
    auto [sheet, first] = SheetHolding(Dump(), pid, IDC_PROBE_PAGE1_CHECK);
    Json tabs = ChildOfClass(sheet, "SysTabControl32");
    EXPECT_EQ(tabs["items"], Json::array({"First", "Second"}));
    EXPECT_EQ(tabs["selection"], Json::array({0}));
    ASSERT_EQ(tabs["itemRects"].size(), 2u);
    EXPECT_EQ(first["visible"], true);
    EXPECT_EQ(sheet["children"].size(), 2u) << "the second page is made only when it is shown";

    Tap(tabs["itemRects"][1]);
    auto [after, second] = SheetHolding(Dump(), pid, IDC_PROBE_PAGE2_CHECK);
    EXPECT_EQ(ChildOfClass(after, "SysTabControl32")["selection"], Json::array({1}));
    EXPECT_EQ(second["visible"], true);
    EXPECT_EQ(SheetHolding(Dump(), pid, IDC_PROBE_PAGE1_CHECK).second["visible"], false);

    Tap(ChildOfClass(after, "SysTabControl32")["itemRects"][0]);
    const Json dump = Dump();
    EXPECT_EQ(ChildOfClass(SheetHolding(dump, pid, IDC_PROBE_PAGE1_CHECK).first, "SysTabControl32")["selection"],
              Json::array({0}));
    EXPECT_EQ(SheetHolding(dump, pid, IDC_PROBE_PAGE1_CHECK).second["visible"], true);

    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    ASSERT_NE(process, nullptr);
    const Json ok = TaskbarOk(Screenshot());
    ASSERT_TRUE(ok.is_array()) << "the sheet's ok shows in the taskbar";
    Tap(ok);
    ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0) << "ok ends the sheet";
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(code, 1u + 10 * 2) << "ok, with both pages made";
}

// The Settings program lists the applets the device has installed; a tap at
// the place the dump gives for the settings applet opens its sheet, whose
// tabs switch by taps, and the sheet's ok in the taskbar brings the list
// back.
TEST_F(UiTest, TheSettingsProgramOpensAnInstalledAppletFromItsList)
{
    Start();
    const Result started = Cedev({"run", "\\windows\\ctlpnl.exe"});
    ASSERT_EQ(started.status, 0) << started.err;
    const int pid = std::atoi(started.out.c_str());
    Idle();
    const Json settings = TopLevelOfClass(Dump(), pid, "ctlpnl");
    EXPECT_EQ(settings["text"], "Settings");
    const Json list = ChildOfClass(settings, "SysListView32");
    const Json& items = list["items"];
    const auto applet = std::find(items.begin(), items.end(), "Kelvastra Vantoro");
    ASSERT_NE(applet, items.end()) << list.dump(1);
    Tap(list["itemRects"][static_cast<size_t>(applet - items.begin())]);

    const Json sheet = TopLevelOfClass(Dump(), pid, "Dialog");
    EXPECT_EQ(sheet["text"], "Vantoro Settings");
    const Json tabs = ChildOfClass(sheet, "SysTabControl32");
    EXPECT_EQ(tabs["items"], Json::array({"Appearance", "Items"}));
    EXPECT_EQ(tabs["selection"], Json::array({0}));
    Tap(tabs["itemRects"][1]);
    EXPECT_EQ(ChildOfClass(TopLevelOfClass(Dump(), pid, "Dialog"), "SysTabControl32")["selection"],
              Json::array({1}));

    const Json ok = TaskbarOk(Screenshot());
    ASSERT_TRUE(ok.is_array()) << "the sheet's ok shows in the taskbar";
    Tap(ok);
    const Json dump = Dump();
    for (const Json& top : dump["windows"])
        EXPECT_FALSE(top["pid"] == pid && top["class"] == "Dialog") << "the sheet has gone";
    EXPECT_EQ(TopLevelOfClass(dump, pid, "ctlpnl")["enabled"], true) << "the list is back";
}

}  // namespace
