// A list view's own vertical scroll bar: it shows while the rows reach
// beyond the view, hides when they fit, follows the view as it scrolls, and
// the pen on its arrow and track scrolls the view.
#include "user/tests/device_fixture.h"

#include <ce/commctrl.h>

namespace ce::test {
namespace {

constexpr int kWidth = 200, kHeight = 100;  // pixels of the view, which has no border
constexpr int kRows = 30;

class ListViewScrollBarTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&init);
        parent_ = Keep(CreateLogWindow(0, 40, 240, 240));
        SetForegroundWindow(parent_);
        view_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_NOCOLUMNHEADER,
                                10, 10, kWidth, kHeight, parent_, nullptr, nullptr, nullptr);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = 150;
        SendMessageW(view_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        Settle();
    }
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<LPWSTR>(u"row");
            SendMessageW(view_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        Settle();
    }
    bool BarShown() const { return (GetWindowLongW(view_, GWL_STYLE) & WS_VSCROLL) != 0; }
    int ClientWidth() const
    {
        RECT client{};
        GetClientRect(view_, &client);
        return client.right;
    }
    SCROLLINFO Bar() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(view_, SB_VERT, &info);
        return info;
    }
    int RowHeight() const
    {
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(view_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        return row.bottom - row.top;
    }
    int Top() const { return static_cast<int>(SendMessageW(view_, LVM_GETTOPINDEX, 0, 0)); }
    // The pen down and up `down` pixels below the bar's top, in its middle.
    void TapBar(int down)
    {
        RECT frame{};
        GetWindowRect(view_, &frame);
        const int x = frame.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
        const int y = frame.top + down;
        CeInjectPen(x, y, TRUE);
        CeInjectPen(x, y, FALSE);
        Settle();
    }

    HWND parent_ = nullptr, view_ = nullptr;
};

TEST_F(ListViewScrollBarTest, TheBarShowsOnlyWhileTheRowsReachBeyondTheView)
{
    EXPECT_FALSE(BarShown()) << "no rows";
    EXPECT_EQ(ClientWidth(), kWidth);
    AddRows(3);
    EXPECT_FALSE(BarShown()) << "three rows fit";
    AddRows(kRows - 3);
    ASSERT_TRUE(BarShown());
    EXPECT_EQ(ClientWidth(), kWidth - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its width from the view";
    const SCROLLINFO bar = Bar();
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, kRows * RowHeight() - 1) << "the content's pixels";
    EXPECT_EQ(bar.nPage, static_cast<UINT>(kHeight));
    EXPECT_EQ(bar.nPos, 0);
    SendMessageW(view_, LVM_DELETEALLITEMS, 0, 0);
    Settle();
    EXPECT_FALSE(BarShown()) << "the rows went";
    EXPECT_EQ(ClientWidth(), kWidth);
}

TEST_F(ListViewScrollBarTest, TheBarFollowsTheView)
{
    AddRows(kRows);
    for (int row : {kRows - 1, 12, 0}) {
        SendMessageW(view_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        Settle();
        EXPECT_EQ(Bar().nPos, Top() * RowHeight()) << "row " << row << " brought into view";
    }
    EXPECT_EQ(Top(), 0);
    SendMessageW(view_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(kRows - 1), FALSE);
    EXPECT_EQ(Bar().nPos + static_cast<int>(Bar().nPage), Bar().nMax + 1) << "the last row in view: the thumb at the end";
    SendMessageW(view_, LVM_DELETEITEM, kRows - 1, 0);
    EXPECT_EQ(Bar().nPos, Top() * RowHeight()) << "a row fewer";
    EXPECT_EQ(Bar().nPos + static_cast<int>(Bar().nPage), Bar().nMax + 1) << "the thumb still at the end";
    EXPECT_LT(Bar().nMax, kRows * RowHeight() - 1);
}

// A tap on the lower arrow scrolls a row, one on the track below the thumb
// a page less a row, one on the upper arrow a row back.
TEST_F(ListViewScrollBarTest, ThePenOnTheBarScrollsTheView)
{
    AddRows(kRows);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    TapBar(kHeight - arrow / 2);
    EXPECT_EQ(Top(), 1) << "the lower arrow";
    EXPECT_EQ(Bar().nPos, RowHeight());
    TapBar(kHeight - arrow - 2);
    EXPECT_EQ(Top(), 1 + (kHeight - RowHeight()) / RowHeight()) << "the track below the thumb";
    EXPECT_EQ(Bar().nPos, Top() * RowHeight());
    const int paged = Top();
    TapBar(arrow / 2);
    EXPECT_EQ(Top(), paged - 1) << "the upper arrow";
}

// WM_VSCROLL as a program or the bar's tracking sends it.
TEST_F(ListViewScrollBarTest, ScrollMessagesMoveTheView)
{
    AddRows(kRows);
    const int last = kRows - kHeight / RowHeight();
    struct Step {
        WORD code;
        int top;
    } const steps[] = {{SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_LINEUP, 1}, {SB_BOTTOM, last},
                       {SB_LINEDOWN, last}, {SB_TOP, 0}, {SB_LINEUP, 0}};
    for (const Step& step : steps) {
        SendMessageW(view_, WM_VSCROLL, step.code, 0);
        EXPECT_EQ(Top(), step.top) << "code " << step.code;
        EXPECT_EQ(Bar().nPos, Top() * RowHeight()) << "code " << step.code;
    }
}

}  // namespace
}  // namespace ce::test
