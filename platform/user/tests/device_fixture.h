// A device for the tests of one executable: the device server runs in a
// thread of the test process, on a temporary device directory, and the test
// process is its client.
#pragma once

#include "server/device_server.h"
#include "server/tests/server_thread.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ce::test {

// A test program built with CE_TEST_SCREEN_WIDTH and CE_TEST_SCREEN_HEIGHT
// defined runs on a screen of that size.
#ifndef CE_TEST_SCREEN_WIDTH
#define CE_TEST_SCREEN_WIDTH 480
#define CE_TEST_SCREEN_HEIGHT 640
#endif

class InProcessDevice : public ::testing::Environment {
public:
    static constexpr int kWidth = CE_TEST_SCREEN_WIDTH;
    static constexpr int kHeight = CE_TEST_SCREEN_HEIGHT;

    void SetUp() override
    {
        cedev::ServerOptions options;
        options.device = cedev::test::MakeDeviceFolder("cedev-test");
        setenv(CEDEV_DEVICE_ENV, options.device.c_str(), 1);
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        // CEDEV_TEST_LOG=1 shows the server's log lines, such as why it dropped a client.
        options.quiet = getenv("CEDEV_TEST_LOG") == nullptr;
        served_ = std::make_unique<cedev::test::ServerThread>(options);
    }
    void TearDown() override { served_.reset(); }

private:
    std::unique_ptr<cedev::test::ServerThread> served_;
};

// One row of a message log: what a window procedure saw. For
// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED, lParam holds the record's
// flags; for WM_STYLECHANGING and WM_STYLECHANGED, the new style; for
// WM_DRAWITEM, DrawnItem of the record; for WM_MEASUREITEM, the item id; for
// WM_DELETEITEM, the item data; for WM_NOTIFY, the notification code.
struct LoggedMessage {
    HWND window;
    UINT message;
    bool posted;  // retrieved and dispatched, rather than sent
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const LoggedMessage&) const = default;
};

constexpr LPARAM DrawnItem(UINT item, UINT action, UINT state)
{
    return static_cast<LPARAM>((static_cast<uint64_t>(item) << 32) | (action << 16) | state);
}

std::string Describe(const std::vector<LoggedMessage>& log);

// Messages that tests follow; others pass unlogged.
bool Followed(UINT message);
LPARAM Logged(UINT message, LPARAM lParam);

// A window class whose procedure logs followed messages and passes every
// message to DefWindowProcW.
class MessageLog {
public:
    static MessageLog& Instance();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static constexpr const WCHAR* kClass = u"testLogWindow";

    void Clear();
    std::vector<LoggedMessage> Take();
    // Retrieves and dispatches until the calling thread's queue is empty,
    // marking what it dispatched as posted.
    void Pump();
    // Optional reaction of the procedure, run after logging.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> reaction;

private:
    std::mutex lock_;
    std::vector<LoggedMessage> log_;
};

// Registers the class of the logging windows once per process.
void RegisterLogWindowClass();
HWND CreateLogWindow(int x, int y, int width, int height, DWORD exStyle = 0, bool visible = true);
// A window of the logging class with any style and parent (or owner).
HWND CreateLogWindowEx(DWORD style, HWND parent, int x, int y, int width, int height, DWORD exStyle = 0, int id = 0);

// Waits until everything the device sent is queued, handles it, and answers
// the log without paint messages (only `only` when it is given).
std::vector<LoggedMessage> Settle(UINT only = 0);
// Paints everything that waits and answers the screen's pixel.
uint16_t PaintedPixel(int x, int y);
// The log without the given messages.
std::vector<LoggedMessage> Without(std::vector<LoggedMessage> log, std::initializer_list<UINT> messages);

// Checks a log against the expected rows, printing both on a mismatch.
::testing::AssertionResult SameMessages(const std::vector<LoggedMessage>& expected,
                                        const std::vector<LoggedMessage>& actual);

// A test on the manual clock with a clear log that destroys the top-level
// windows it kept when it ends.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        Settle();
    }
    void TearDown() override
    {
        for (HWND w : windows_)
            DestroyWindow(w);
        Settle();
        MessageLog::Instance().Clear();
    }
    HWND Keep(HWND window)
    {
        windows_.push_back(window);
        return window;
    }
    std::vector<HWND> windows_;
};

}  // namespace ce::test
