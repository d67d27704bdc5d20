// Drives the applet's modal sheet from inside: steps that a hidden window of
// the test runs one at a time from the sheet's own message loop.
#pragma once

#include "Applet.h"
#include "ConfigResourceIds.h"
#include "settings_writer.h"

#include "user/tests/device_fixture.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantoro::test {

// A plugin as discovery records it (malloc'ed texts), for the tests to put
// into g_discovered; ReleaseDiscoveredPlugins frees it.
inline AvailablePlugin* OfferedPlugin(std::u16string_view name, std::u16string_view file, INT pluginId)
{
    auto copy = [](std::u16string_view text) {
        auto* copied = static_cast<WCHAR*>(malloc((text.size() + 1) * sizeof(WCHAR)));
        std::memcpy(copied, text.data(), text.size() * sizeof(WCHAR));
        copied[text.size()] = 0;
        return copied;
    };
    return new AvailablePlugin{copy(name), copy(file), nullptr, pluginId};
}

inline std::string Describe(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

// A rectangle with each edge moved by its own amount.
inline RECT MoveEdges(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    return RECT{r.left + left, r.top + top, r.right + right, r.bottom + bottom};
}

// Where a window's controls are, in its client coordinates, with its client
// rectangle: upright, turned by 90 degrees, and upright again.
struct TurnedLayout {
    std::map<int, RECT> upright, turned, back;
    RECT uprightClient{}, turnedClient{};

    LONG WidthChange() const { return turnedClient.right - uprightClient.right; }
    LONG HeightChange() const { return turnedClient.bottom - uprightClient.bottom; }
    // Each control turned where `expected` puts it, and back where it was.
    void Check(const std::map<int, RECT>& expected) const
    {
        for (const auto& [id, where] : expected) {
            EXPECT_TRUE(EqualRect(&turned.at(id), &where))
                << "control " << id << " at " << Describe(turned.at(id)) << " instead of " << Describe(where);
            EXPECT_TRUE(EqualRect(&back.at(id), &upright.at(id)))
                << "control " << id << " back at " << Describe(back.at(id));
        }
    }
};

// The fixture of the applet's scenarios: an empty settings key, the test
// program as the applet's module (it holds the applet's resources) and the
// steps of the next sheet.
class AppletTest : public ce::test::WindowTest {
protected:
    static constexpr UINT kNextStep = WM_USER + 500;

    void SetUp() override
    {
        WindowTest::SetUp();
        ClearSettings();
        g_appletInstance = GetModuleHandleW(nullptr);
        driver_ = Keep(ce::test::CreateLogWindow(0, 0, 1, 1, 0, false));
        ce::test::MessageLog::Instance().reaction = [this](HWND, UINT message, WPARAM, LPARAM) {
            return message == kNextStep ? std::optional<LRESULT>(RunStep()) : std::nullopt;
        };
    }
    void TearDown() override
    {
        ce::test::MessageLog::Instance().reaction = nullptr;
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
        steps_.clear();
        ClearSettings();
        WindowTest::TearDown();
    }

    // Queues a step; the first runs once the sheet's loop runs.
    void Step(std::function<void()> step)
    {
        if (steps_.empty())
            PostMessageW(driver_, kNextStep, 0, 0);
        steps_.push_back(std::move(step));
    }

public:
    // The sheet and its current page, while the sheet runs (for helpers
    // outside the fixture too).
    static HWND Sheet() { return GetActiveWindow(); }
    static HWND Page() { return reinterpret_cast<HWND>(SendMessageW(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0)); }
    static void PressOk() { SendMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_OK, 0); }

protected:
    enum class Turn { Upright, Turned, Back };
    // Queues the steps that record the controls `ids` of `window()` upright,
    // with the device turned to 90 degrees and upright again, running `also`
    // at each of the three; then `close()`.
    void StepsTurningTheDevice(std::function<HWND()> window, std::vector<int> ids, TurnedLayout& layout,
                               std::function<void()> close, std::function<void(Turn)> also = nullptr)
    {
        auto record = [window, ids, also](std::map<int, RECT>& rects, RECT* client, Turn turn) {
            HWND shown = window();
            if (client)
                GetClientRect(shown, client);
            for (int id : ids) {
                GetWindowRect(GetDlgItem(shown, id), &rects[id]);
                MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&rects[id]), 2);
            }
            if (also)
                also(turn);
        };
        Step([&layout, record] {
            record(layout.upright, &layout.uprightClient, Turn::Upright);
            CeSetOrientation(90);
            CeWaitIdle();
        });
        Step([&layout, record] {
            record(layout.turned, &layout.turnedClient, Turn::Turned);
            CeSetOrientation(0);
            CeWaitIdle();
        });
        Step([&layout, record, close] {
            record(layout.back, nullptr, Turn::Back);
            close();
        });
    }

private:
    LRESULT RunStep()
    {
        if (steps_.empty())
            return 0;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        if (!steps_.empty())
            PostMessageW(driver_, kNextStep, 0, 0);
        return 0;
    }

    HWND driver_ = nullptr;
    std::deque<std::function<void()>> steps_;
};

}  // namespace vantoro::test
