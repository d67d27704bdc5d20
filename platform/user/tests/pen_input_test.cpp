// The pen as a window sees it: a position in client pixels whose words are
// signed, delivered to the window the pen went down on until it is lifted,
// wherever the pen goes meanwhile.
#include "device_fixture.h"

namespace ce::test {
namespace {

TEST(PenInputTest, AWindowHoldingThePenSeesItLeftOfAndAboveItselfAsNegative)
{
    MessageLog::Instance().Clear();
    // The window's client area starts at screen pixel (100, 120).
    HWND window = CreateLogWindow(100, 120, 60, 40, WS_EX_TOPMOST);
    ASSERT_NE(window, nullptr);
    MessageLog::Instance().Pump();
    struct Row {
        const char* name;
        int screenX, screenY;
        int x, y;  // what GET_X_LPARAM and GET_Y_LPARAM read, client pixels
    };
    const Row rows[] = {
        {"inside", 110, 130, 10, 10},
        {"6 pixels left of the window", 94, 130, -6, 10},
        {"6 pixels above the window", 110, 114, 10, -6},
        {"at the screen's corner", 0, 0, -100, -120},
        {"right of and below the window", 170, 170, 70, 50},
    };
    CeInjectPen(rows[0].screenX, rows[0].screenY, TRUE);
    for (const Row& row : rows) {
        MessageLog::Instance().Take();
        EXPECT_EQ(CeInjectPen(row.screenX, row.screenY, TRUE), window) << row.name;
        MessageLog::Instance().Pump();
        auto log = MessageLog::Instance().Take();
        std::erase_if(log, [](const LoggedMessage& m) { return m.message != WM_MOUSEMOVE; });
        ASSERT_EQ(log.size(), 1u) << row.name << "\n" << Describe(log);
        EXPECT_EQ(log[0].window, window) << row.name;
        EXPECT_EQ(GET_X_LPARAM(log[0].lParam), row.x) << row.name;
        EXPECT_EQ(GET_Y_LPARAM(log[0].lParam), row.y) << row.name;
    }
    CeInjectPen(0, 0, FALSE);
    MessageLog::Instance().Pump();
    DestroyWindow(window);
    MessageLog::Instance().Pump();
    MessageLog::Instance().Clear();
}

}  // namespace
}  // namespace ce::test
