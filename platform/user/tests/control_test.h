// What the tests of the list box and the combo box share: a parent window
// that logs what it hears, tables of calls and answers, the user's pen and
// keys, and the screen's pixels.
#pragma once

#include "device_fixture.h"

#include "gdi/pixel_format.h"

#include <algorithm>
#include <string>
#include <variant>

namespace ce::test {

// One call of a table: a message with a number or a text for lParam, the
// answer expected, and the control's text expected afterwards when given.
struct Call {
    const char* name;
    UINT message;
    WPARAM wParam;
    std::variant<LPARAM, const char16_t*> lParam;
    LRESULT expected;
    const char16_t* text = nullptr;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        parent_ = CreateLogWindow(0, 40, 240, 240);
        SetForegroundWindow(parent_);
        Settle({});
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }
    static void Check(HWND control, std::initializer_list<Call> calls)
    {
        for (const Call& call : calls) {
            const LPARAM lParam = std::holds_alternative<LPARAM>(call.lParam)
                                      ? std::get<LPARAM>(call.lParam)
                                      : reinterpret_cast<LPARAM>(std::get<const char16_t*>(call.lParam));
            EXPECT_EQ(SendMessageW(control, call.message, call.wParam, lParam), call.expected) << call.name;
            if (call.text) {
                EXPECT_EQ(TextOf(control), call.text) << call.name;
            }
        }
    }
    static std::u16string TextOf(HWND control)
    {
        std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    // What the device sent is handled and what that painted is on the
    // screen; answers the messages of `only` that the parent heard since.
    static std::vector<LoggedMessage> Settle(std::initializer_list<UINT> only)
    {
        CeWaitIdle();
        MessageLog::Instance().Pump();
        CeWaitIdle();
        auto log = MessageLog::Instance().Take();
        std::erase_if(log, [&](const LoggedMessage& m) {
            return std::find(only.begin(), only.end(), m.message) == only.end();
        });
        return log;
    }
    static void Tap(POINT screen)
    {
        CeInjectPen(screen.x, screen.y, TRUE);
        CeInjectPen(screen.x, screen.y, FALSE);
    }
    static void Key(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
    }
    LoggedMessage Command(HWND control, int code) const
    {
        const auto id = static_cast<WORD>(GetDlgCtrlID(control));
        return {parent_, WM_COMMAND, false, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control)};
    }
    static uint16_t ScreenPixel(POINT p)
    {
        int width = 0;
        const WORD* screen = CeScreenPixels(&width, nullptr);
        return screen[p.y * width + p.x];
    }
    static uint16_t Sys565(int index) { return static_cast<uint16_t>(ColorToPixel(16, GetSysColor(index))); }

    HWND parent_ = nullptr;
};

}  // namespace ce::test
