// The applet on a real headless device, driven as a person drives it: the
// host runs with the sample pages, the applet is started, its controls are
// found in `cedev ui --json` and tapped, and after "ok" the registry export
// and the host show what was chosen.
#include "cedev_runner.h"

#include <ce/cedev.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using cedev::test::Cedev;
using cedev::test::Result;
using Json = nlohmann::ordered_json;

constexpr const char* kHost = "\\program files\\kelvastra\\vantoro\\vantoro.exe";
constexpr const char* kApplet = "\\program files\\kelvastra\\vantoro\\VantoroConfig.exe";
constexpr int kTabAlignment = 1053, kTabSize = 1054, kMoveUp = 1034;

class AppletEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro-applet-e2e-XXXXXX";
        device_ = mkdtemp(pattern);
        std::filesystem::remove(device_);  // start makes the device of a directory not there yet
        setenv(CEDEV_DEVICE_ENV, device_.c_str(), 1);
        Must({"start", "--headless", "--screen", "240x320"});
        Must({"reg", "import", DEFAULT_ITEMS_REG});
    }
    void TearDown() override
    {
        Cedev({"stop"});
        std::filesystem::remove_all(device_);
    }
    static std::string Must(const std::vector<std::string>& args)
    {
        const Result r = Cedev(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        return r.out;
    }
    static void Idle() { Must({"wait-idle", "--timeout", "10000"}); }
    static void TapAt(int x, int y)
    {
        Must({"tap", std::to_string(x), std::to_string(y)});
        Idle();
    }
    static void Tap(const Json& rect)
    {
        ASSERT_TRUE(rect.is_array()) << rect;
        TapAt((rect[0].get<int>() + rect[2].get<int>()) / 2, (rect[1].get<int>() + rect[3].get<int>()) / 2);
    }
    static Json Dump() { return Json::parse(Must({"ui", "--json"}), nullptr, false); }
    // The UTF-16 export as plain text (the names and values are ASCII).
    std::string RegistryExport()
    {
        const auto file = device_ / "export.reg";
        Must({"reg", "export", "HKEY_CURRENT_USER\\ControlPanel\\Vantoro", file.string()});
        std::string text;
        const std::string raw = cedev::test::ReadAll(file);
        for (size_t i = 2; i + 1 < raw.size(); i += 2)
            if (raw[i] != '\r')
                text += raw[i];
        return text;
    }

    std::filesystem::path device_;
};

// The first visible window, depth first, that `match` accepts.
Json Find(const Json& windows, const std::function<bool(const Json&)>& match)
{
    for (const Json& window : windows) {
        if (window["visible"] == true && match(window))
            return window;
        if (Json found = Find(window["children"], match); !found.is_null())
            return found;
    }
    return nullptr;
}

Json WithId(const Json& dump, int id)
{
    return Find(dump["windows"], [id](const Json& w) { return w["id"] == id; });
}

Json OfClass(const Json& dump, const std::string& name)
{
    return Find(dump["windows"], [&](const Json& w) { return w["class"] == name; });
}

// Opens a drop-down list and picks an entry in it.
void Choose(int comboId, int entry, const std::function<Json()>& dump,
            const std::function<void(const Json&)>& tap)
{
    tap(WithId(dump(), comboId)["rect"]);
    const Json dropped = OfClass(dump(), "ComboLBox");
    ASSERT_FALSE(dropped.is_null()) << "the list dropped down";
    tap(dropped["itemRects"][entry]);
}

TEST_F(AppletEndToEndTest, TheSheetsChoicesReachTheRegistryAndTheRunningHostReloads)
{
    const int host = std::atoi(Must({"run", kHost}).c_str());
    Idle();
    Must({"run", kApplet});
    Idle();
    const Json sheet = Find(Dump()["windows"], [](const Json& w) { return w["text"] == "Vantoro Settings"; });
    ASSERT_FALSE(sheet.is_null()) << "the sheet is up";

    // Appearance: the strip to the right edge, the large size.
    Choose(kTabAlignment, 1, Dump, Tap);
    Choose(kTabSize, 2, Dump, Tap);
    // Items: the last of the three pages one place up.
    Tap(OfClass(Dump(), "SysTabControl32")["itemRects"][1]);
    for (int i = 0; i < 3; ++i)
        Must({"key", "down"});
    Idle();
    Json moveUp = WithId(Dump(), kMoveUp);
    ASSERT_EQ(moveUp["enabled"], true) << "the last row is selected";
    Tap(moveUp["rect"]);
    // The taskbar's ok button, at its right end above the sheet.
    const int taskbarHeight = sheet["rect"][1].get<int>();
    TapAt(240 - taskbarHeight / 2, taskbarHeight / 2);

    const std::string exported = RegistryExport();
    EXPECT_NE(exported.find("\"TabAlignment\"=dword:00000001"), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"TabSize\"=dword:00000002"), std::string::npos) << exported;
    const size_t programs = exported.find("\"Name\"=\"Programs\"");
    const size_t calendar = exported.find("\"Name\"=\"Calendar\"");
    const size_t pictures = exported.find("\"Name\"=\"Pictures\"");
    ASSERT_NE(pictures, std::string::npos) << exported;
    EXPECT_LT(programs, calendar) << "the items stored in the new order";
    EXPECT_LT(calendar, pictures) << exported;
    EXPECT_NE(exported.find("Items\\2]\n\"Name\"=\"Pictures\""), std::string::npos) << "renumbered 0 to 2";

    // The same host, reloaded: its strip now on the right edge; the applet gone.
    const Json dump = Dump();
    const Json strip = OfClass(dump, "vantoroTabs");
    ASSERT_FALSE(strip.is_null());
    EXPECT_EQ(strip["pid"], host) << "reloaded, not started anew";
    EXPECT_EQ(strip["rect"][2], 240) << "on the right edge";
    EXPECT_TRUE(Find(dump["windows"], [](const Json& w) { return w["text"] == "Vantoro Settings"; }).is_null());
}

}  // namespace
