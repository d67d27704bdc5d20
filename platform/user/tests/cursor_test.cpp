// The cursor: LoadCursorW gives the system's cursors, and the wait cursor
// shows in the middle of the screen over everything as soon as SetCursor
// answers, with no message pumped, until another cursor is set.
#include "device_fixture.h"

#include "server/busy_cursor.h"

namespace ce::test {
namespace {

// Each row loads one cursor and checks only whether a handle came back; any failed load must also
// leave ERROR_RESOURCE_NAME_NOT_FOUND as the last error. SetLastError(0) first keeps an error code
// from an earlier call from passing that check.
TEST(CursorTest, LoadCursorGivesTheSystemCursorsOnly)
{
    struct Row {
        const char* name;
        HINSTANCE module;
        LPCWSTR cursor;
        bool loaded;
    };
    const Row rows[] = {
        {"the wait cursor", nullptr, IDC_WAIT, true},
        {"the arrow", nullptr, IDC_ARROW, true},
        {"a system cursor the device lacks", nullptr, MAKEINTRESOURCEW(32513), false},
        {"a cursor of a module", GetModuleHandleW(nullptr), IDC_WAIT, false},
        {"a named cursor", nullptr, u"busy", false},
    };
    for (const Row& row : rows) {
        SetLastError(0);
        HCURSOR cursor = LoadCursorW(row.module, row.cursor);
        EXPECT_EQ(cursor != nullptr, row.loaded) << row.name;
        if (!row.loaded) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << row.name;
        }
    }
    // A system cursor loaded twice must give the same handle, and two different system cursors
    // must give different handles.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), LoadCursorW(nullptr, IDC_WAIT)) << "one handle per system cursor";
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), LoadCursorW(nullptr, IDC_ARROW));
}

TEST(CursorTest, TheWaitCursorShowsAtOnceOverEverythingUntilAnotherIsSet)
{
    constexpr WORD kRed = 0xF800;
    // A topmost window the size of the whole screen, filled red below, so any pixel that is not
    // red afterwards was drawn by the cursor.
    HWND window = CreateLogWindow(0, 0, InProcessDevice::kWidth, InProcessDevice::kHeight, WS_EX_TOPMOST);
    ASSERT_NE(window, nullptr);
    MessageLog::Instance().Pump();
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, InProcessDevice::kWidth, InProcessDevice::kHeight};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    // The red fill must be on the screen before any pixel is read.
    CeWaitIdle();

    int width = 0, height = 0;
    const WORD* screen = CeScreenPixels(&width, &height);
    // Area gives the wait cursor's rectangle for this screen size, and DotCentre gives the offset
    // of dot 0 from the centre for a plate as wide as that rectangle. The checks read at cx + dx,
    // cy + dy.
    const cedev::Rect area = cedev::BusyCursor::Area(width, height);
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    int dx = 0, dy = 0;
    cedev::BusyCursor::DotCentre(0, area.right - area.left, dx, dy);
    auto at = [&](int x, int y) { return screen[static_cast<size_t>(y) * width + x]; };
    // Before any cursor is set, the centre must be the window's red, or the rows below would prove
    // nothing.
    ASSERT_EQ(at(cx, cy), kRed);

    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    struct Row {
        const char* name;
        HCURSOR set;
        HCURSOR previous;  // what SetCursor answers
        bool shown;
    };
    // The rows run in order, and each expected previous cursor is the cursor of the row before.
    // The first expects nullptr, so no cursor may be set before it. Only the wait cursor shows;
    // the arrow and no cursor leave the red. Pixels are read right after SetCursor, with no pump
    // in between.
    const Row rows[] = {
        {"the wait cursor", wait, nullptr, true},
        {"the wait cursor again", wait, wait, true},
        {"the arrow", arrow, wait, false},
        {"the wait cursor after the arrow", wait, arrow, true},
        {"no cursor", nullptr, wait, false},
        {"no cursor again", nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SetCursor(row.set), row.previous) << row.name;
        EXPECT_EQ(GetCursor(), row.set) << row.name;
        const WORD plate = row.shown ? cedev::BusyCursor::kPlateColour : kRed;
        const WORD lead = row.shown ? cedev::BusyCursor::DotColour(0) : kRed;
        EXPECT_EQ(at(cx, cy), plate) << row.name << ": the plate's centre";
        EXPECT_EQ(at(cx + dx, cy + dy), lead) << row.name << ": the leading dot";
        // The pixel just left of the area stays red, so the drawing stays inside Area.
        EXPECT_EQ(at(area.left - 1, cy), kRed) << row.name << ": beside it";
    }
    // Destroying, pumping and clearing leaves no window or log rows for the next test.
    DestroyWindow(window);
    MessageLog::Instance().Pump();
    MessageLog::Instance().Clear();
}

}  // namespace
}  // namespace ce::test
