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
#include <optional>
#include <string_view>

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
