// MessageBoxW on the device: answered through the pen and the keys as a user
// answers it, while the calling thread keeps handling its messages.
#include "device_fixture.h"

#include "gdi/pixel_format.h"

#include <cstdlib>

#include <thread>

namespace ce::test {
namespace {

constexpr UINT kAnswerBox = WM_USER + 1;  // posted to the helper window once the box is up
constexpr UINT kSentDuringBox = WM_USER + 2;

struct Seen {
    HWND box = nullptr;
    HWND foreground = nullptr;
    RECT rect{};
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        helper_ = CreateLogWindow(0, 40, 60, 60);
        CeWaitIdle();
        MessageLog::Instance().Pump();
        MessageLog::Instance().Take();
    }
    void TearDown() override
    {
        DestroyWindow(helper_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }

    // Shows a box whose answer `answer` gives from inside the box's modal
    // loop, once the helper window's posted message reaches it.
    int Show(UINT type, std::function<void(const Seen&)> answer)
    {
        MessageLog::Instance().reaction = [this, answer](HWND w, UINT message, WPARAM, LPARAM) {
            if (w == helper_ && message == kAnswerBox) {
                seen_.box = FindWindowW(CEDEV_MESSAGEBOX_CLASS, nullptr);
                seen_.foreground = GetForegroundWindow();
                GetWindowRect(seen_.box, &seen_.rect);
                answer(seen_);
            }
            return std::optional<LRESULT>();
        };
        PostMessageW(helper_, kAnswerBox, 0, 0);
        return MessageBoxW(nullptr, u"Something went wrong while loading.", u"Caption", type);
    }

    static void Press(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
    }
    static void TapButton(const Seen& seen, int index, int count)
    {
        const int width = seen.rect.right - seen.rect.left;
        int screenWidth = 0, screenHeight = 0;
        CeScreenPixels(&screenWidth, &screenHeight);
        const int x = seen.rect.left + (2 * index + 1) * width / (2 * count);
        const int y = seen.rect.bottom - cedev::ScaledForScreen(CEDEV_MESSAGEBOX_ROW, screenWidth, screenHeight);
        CeInjectPen(x, y, TRUE);
        CeInjectPen(x, y, FALSE);
    }

    HWND helper_ = nullptr;
    Seen seen_;
};

TEST_F(MessageBoxTest, KeysGiveTheAnswersOfEachButtonSet)
{
    struct Row {
        const char* name;
        UINT type;
        UINT key;
        int expected;
    } rows[] = {
        {"ok enter", MB_OK, VK_RETURN, IDOK},
        {"ok escape", MB_OK | MB_ICONERROR, VK_ESCAPE, IDOK},
        {"ok-cancel enter", MB_OKCANCEL, VK_RETURN, IDOK},
        {"ok-cancel escape", MB_OKCANCEL | MB_ICONWARNING, VK_ESCAPE, IDCANCEL},
        {"yes-no enter", MB_YESNO | MB_ICONQUESTION, VK_RETURN, IDYES},
        {"yes-no escape", MB_YESNO, VK_ESCAPE, IDNO},
        {"yes-no-cancel escape", MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
        {"yes-no-cancel second default", MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {"retry-cancel enter", MB_RETRYCANCEL | MB_ICONINFORMATION, VK_RETURN, IDRETRY},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Show(row.type, [&](const Seen&) { Press(row.key); }), row.expected) << row.name;
        EXPECT_EQ(FindWindowW(CEDEV_MESSAGEBOX_CLASS, nullptr), nullptr) << row.name;
    }
}

TEST_F(MessageBoxTest, TappingAButtonGivesItsAnswer)
{
    struct Row {
        const char* name;
        UINT type;
        int index;
        int count;
        int expected;
    } rows[] = {
        {"ok", MB_OK, 0, 1, IDOK},
        {"cancel", MB_OKCANCEL, 1, 2, IDCANCEL},
        {"yes", MB_YESNO, 0, 2, IDYES},
        {"no", MB_YESNO, 1, 2, IDNO},
        {"no of three", MB_YESNOCANCEL, 1, 3, IDNO},
        {"cancel of three", MB_YESNOCANCEL, 2, 3, IDCANCEL},
        {"ignore", MB_ABORTRETRYIGNORE, 2, 3, IDIGNORE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Show(row.type, [&](const Seen& seen) { TapButton(seen, row.index, row.count); }), row.expected)
            << row.name;
}

TEST_F(MessageBoxTest, OnlyADownAndUpOnTheSameButtonAnswers)
{
    int answer = Show(MB_YESNOCANCEL, [&](const Seen& seen) {
        CeInjectPen(seen.rect.left + 4, (seen.rect.top + seen.rect.bottom) / 2, TRUE);
        CeInjectPen(seen.rect.left + 4, (seen.rect.top + seen.rect.bottom) / 2, FALSE);
        const int third = (seen.rect.right - seen.rect.left) / 3;
        const int y = seen.rect.bottom - cedev::ScaledForScreen(CEDEV_MESSAGEBOX_ROW, 480, 640);
        CeInjectPen(seen.rect.left + third / 2, y, TRUE);
        CeInjectPen(seen.rect.left + third + third / 2, y, FALSE);
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(answer, IDCANCEL) << "a tap off the buttons or a down and up on different buttons answered";
}

TEST_F(MessageBoxTest, TheBoxIsActiveCentredAndDrawn)
{
    int width = 0, height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    WORD caption = 0, frame = 0;
    Show(MB_OK, [&](const Seen& seen) {
        UpdateWindow(seen.box);
        CeWaitIdle();
        caption = screen[(seen.rect.top + 5) * width + (seen.rect.left + seen.rect.right) / 2];
        frame = screen[(seen.rect.top + 30) * width + seen.rect.left];
        Press(VK_RETURN);
    });
    ASSERT_NE(seen_.box, nullptr);
    EXPECT_EQ(seen_.foreground, seen_.box);
    EXPECT_EQ(seen_.rect.left, width - seen_.rect.right);
    EXPECT_LE(std::abs(seen_.rect.top - (height - seen_.rect.bottom)), 1);
    EXPECT_EQ(caption, ColorToPixel(16, GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(frame, 0) << "the box's black frame";
    EXPECT_EQ(GetForegroundWindow(), helper_) << "activation returns when the box goes";
}

// Posted messages for the thread's other windows and messages sent from
// other threads are handled while the box is up.
TEST_F(MessageBoxTest, TheCallersMessagesAreHandledDuringTheBox)
{
    std::thread sender;
    MessageLog::Instance().reaction = [&](HWND w, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (w == helper_ && message == kAnswerBox)
            sender = std::thread([this] { SendMessageW(helper_, kSentDuringBox, 7, 0); });
        if (w == helper_ && message == kSentDuringBox)
            Press(VK_ESCAPE);
        return std::nullopt;
    };
    PostMessageW(helper_, kAnswerBox, 0, 0);
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", MB_YESNO), IDNO);
    sender.join();
    auto log = MessageLog::Instance().Take();
    std::erase_if(log, [](const LoggedMessage& m) { return m.message < WM_USER; });
    // The log marks only what its own pump dispatched as posted; the box's
    // loop dispatched the posted message here.
    EXPECT_TRUE(SameMessages({{helper_, kAnswerBox, false, 0, 0}, {helper_, kSentDuringBox, false, 7, 0}}, log));
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndStaysForTheCallersLoop)
{
    EXPECT_EQ(Show(MB_OK, [](const Seen&) { PostQuitMessage(3); }), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageBoxTest, AnUnknownButtonSetFails)
{
    SetLastError(0);
    EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", 0x0F), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace ce::test
