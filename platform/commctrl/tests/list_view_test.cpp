// The "SysListView32" class: what its parent hears, row by row, as rows
// come and go and their state changes by message, pen and keys (tables in
// the manner of conformance tests); its questions, its geometry and pixels.
#include "user/tests/device_fixture.h"

#include "gdi/pixel_format.h"

#include <ce/commctrl.h>

#include <functional>
#include <sstream>

namespace ce::test {
namespace {

constexpr UINT kId = 9;
constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

// One notification as the parent heard it.
struct Heard {
    UINT code;
    int item;
    UINT newState = 0;
    UINT oldState = 0;
    UINT changed = 0;
    int subItem = 0;
    bool operator==(const Heard&) const = default;
};

Heard Changing(int item, UINT now, UINT was, UINT changed = LVIF_STATE)
{
    return {LVN_ITEMCHANGING, item, now, was, changed};
}
Heard Changed(int item, UINT now, UINT was, UINT changed = LVIF_STATE)
{
    return {LVN_ITEMCHANGED, item, now, was, changed};
}
// A state change as the parent hears it: asked, then told.
std::vector<Heard> Change(int item, UINT now, UINT was)
{
    return {Changing(item, now, was), Changed(item, now, was)};
}
std::vector<Heard> Then(std::initializer_list<std::vector<Heard>> parts)
{
    std::vector<Heard> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const char* CodeName(UINT code)
{
    switch (code) {
    case LVN_ITEMCHANGING: return "LVN_ITEMCHANGING";
    case LVN_ITEMCHANGED: return "LVN_ITEMCHANGED";
    case LVN_INSERTITEM: return "LVN_INSERTITEM";
    case LVN_DELETEITEM: return "LVN_DELETEITEM";
    case LVN_DELETEALLITEMS: return "LVN_DELETEALLITEMS";
    case LVN_ITEMACTIVATE: return "LVN_ITEMACTIVATE";
    case LVN_KEYDOWN: return "LVN_KEYDOWN";
    case LVN_COLUMNCLICK: return "LVN_COLUMNCLICK";
    case NM_CLICK: return "NM_CLICK";
    case NM_DBLCLK: return "NM_DBLCLK";
    case NM_SETFOCUS: return "NM_SETFOCUS";
    case NM_KILLFOCUS: return "NM_KILLFOCUS";
    default: return "?";
    }
}

std::string Describe(const std::vector<Heard>& sequence)
{
    std::ostringstream out;
    for (const Heard& h : sequence)
        out << "  " << CodeName(h.code) << " item " << h.item << " new 0x" << std::hex << h.newState << " old 0x"
            << h.oldState << " changed 0x" << h.changed << std::dec << " subitem " << h.subItem << "\n";
    return out.str();
}

::testing::AssertionResult SameNotifications(const std::vector<Heard>& expected, const std::vector<Heard>& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected:\n" << Describe(expected) << "heard:\n" << Describe(actual);
}

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        MessageLog::Instance().Clear();
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        parent_ = CreateLogWindow(0, 40, 240, 240);
        SetForegroundWindow(parent_);
        MessageLog::Instance().reaction = [this](HWND, UINT message, WPARAM, LPARAM lParam) {
            return message == WM_NOTIFY ? Hear(*reinterpret_cast<const NMHDR*>(lParam)) : std::nullopt;
        };
        Settle();
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
    }

    std::optional<LRESULT> Hear(const NMHDR& header)
    {
        Heard h{header.code, -1};
        if (header.code == LVN_KEYDOWN) {
            h.changed = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
        } else if (header.code != NM_SETFOCUS && header.code != NM_KILLFOCUS) {
            const auto& info = reinterpret_cast<const NMLISTVIEW&>(header);
            h = Heard{header.code, info.iItem, info.uNewState, info.uOldState, info.uChanged, info.iSubItem};
        }
        heard_.push_back(h);
        if (header.code == LVN_ITEMCHANGING && refuse_)
            return TRUE;
        if (header.code == LVN_DELETEALLITEMS)
            return quietDeleteAll_;
        return std::nullopt;
    }
    std::vector<Heard> Take() { return std::exchange(heard_, {}); }
    // Handles what the device sent, painting included.
    static void Settle()
    {
        CeWaitIdle();
        MessageLog::Instance().Pump();
        CeWaitIdle();
    }

    HWND MakeView(DWORD style, DWORD exStyle = 0, int height = 160)
    {
        HWND view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, height, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
        if ((style & LVS_TYPEMASK) == LVS_REPORT) {
            AddColumn(view, 0, u"Name", 100);
            AddColumn(view, 1, u"Size", 80);
        }
        return view;
    }
    static void AddColumn(HWND view, int index, const char16_t* text, int width)
    {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<LPWSTR>(text);
        column.cx = width;
        SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
    static LRESULT Insert(HWND view, int index, const char16_t* text, UINT state = 0, LPARAM data = 0)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = index;
        item.pszText = const_cast<LPWSTR>(text);
        item.lParam = data;
        item.state = state;
        item.stateMask = state;
        return SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    static LRESULT SetState(HWND view, int index, UINT state, UINT mask)
    {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        return SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    static std::u16string Text(HWND view, int index, int subItem = 0)
    {
        WCHAR buffer[64] = {};
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    static RECT ItemRect(HWND view, int index, int part = LVIR_BOUNDS)
    {
        RECT r{part, 0, 0, 0};
        SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    static void Tap(HWND view, int index)
    {
        const RECT r = ItemRect(view, index, LVIR_LABEL);
        POINT p{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(view, &p);
        CeInjectPen(p.x, p.y, TRUE);
        CeInjectPen(p.x, p.y, FALSE);
    }
    static void Key(UINT key)
    {
        CeInjectKey(key, TRUE);
        CeInjectKey(key, FALSE);
    }
    static int Focus(HWND view) { return static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, -1, LVNI_FOCUSED)); }
    static int Mark(HWND view) { return static_cast<int>(SendMessageW(view, LVM_GETSELECTIONMARK, 0, 0)); }
    static int Selected(HWND view) { return static_cast<int>(SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0)); }

    HWND parent_ = nullptr;
    std::vector<Heard> heard_;
    bool refuse_ = false;
    LRESULT quietDeleteAll_ = FALSE;
};

// One row of the sequence table: from three plain rows "a", "b", "c" (data
// 100, 101, 102), `prepare` runs unheard, then `act` is heard; afterwards the
// focus, the selection mark and the number of selected rows are checked.
struct SequenceCase {
    const char* name;
    DWORD style;
    std::function<void(HWND)> prepare;
    std::function<void(HWND)> act;
    std::vector<Heard> expected;
    int focus, mark, selected;
};

void Nothing(HWND) {}

// Selects, focuses and marks one row.
void Choose(HWND view, int index)
{
    LVITEMW item{};
    item.state = item.stateMask = kSelFocus;
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    SendMessageW(view, LVM_SETSELECTIONMARK, 0, index);
}

TEST_F(ListViewTest, NotificationSequences)
{
    const DWORD single = LVS_REPORT | LVS_SINGLESEL;
    const SequenceCase cases[] = {
        {"plain insertion", LVS_REPORT, Nothing, [](HWND v) { Insert(v, 1, u"x"); },
         {{LVN_INSERTITEM, 1}}, -1, -1, 0},
        {"selected and focused insertion: the change before the insertion", LVS_REPORT, Nothing,
         [](HWND v) { Insert(v, 3, u"x", kSelFocus); },
         Then({Change(3, kSelFocus, 0), {{LVN_INSERTITEM, 3}}}), 3, -1, 1},
        {"selected insertion above the selection hands it over", single, [](HWND v) { Choose(v, 1); },
         [](HWND v) { Insert(v, 0, u"x", kSelFocus); },
         Then({Change(2, 0, kSelFocus), Change(0, kSelFocus, 0), {{LVN_INSERTITEM, 0}}}), 0, 2, 1},
        {"plain insertion above the selection moves focus and mark with their row", single,
         [](HWND v) { Choose(v, 1); }, [](HWND v) { Insert(v, 0, u"x"); }, {{LVN_INSERTITEM, 0}}, 2, 2, 1},
        {"selecting by message", LVS_REPORT, Nothing, [](HWND v) { SetState(v, 1, LVIS_SELECTED, LVIS_SELECTED); },
         Change(1, LVIS_SELECTED, 0), -1, -1, 1},
        {"the same state again is no change", LVS_REPORT, [](HWND v) { Choose(v, 1); },
         [](HWND v) { SetState(v, 1, LVIS_SELECTED, LVIS_SELECTED); }, {}, 1, 1, 1},
        {"single selection: the row losing it first", single,
         [](HWND v) { SetState(v, 0, LVIS_SELECTED, LVIS_SELECTED); },
         [](HWND v) { SetState(v, 2, LVIS_SELECTED, LVIS_SELECTED); },
         Then({Change(0, 0, LVIS_SELECTED), Change(2, LVIS_SELECTED, 0)}), -1, -1, 1},
        {"single selection: a row losing focus and selection hears it once", single, [](HWND v) { Choose(v, 0); },
         [](HWND v) { SetState(v, 2, kSelFocus, kSelFocus); },
         Then({Change(0, 0, kSelFocus), Change(2, kSelFocus, 0)}), 2, 0, 1},
        {"multiple selection keeps the other rows", LVS_REPORT,
         [](HWND v) { SetState(v, 0, LVIS_SELECTED, LVIS_SELECTED); },
         [](HWND v) { SetState(v, 2, LVIS_SELECTED, LVIS_SELECTED); }, Change(2, LVIS_SELECTED, 0), -1, -1, 2},
        {"the focus is one row's", LVS_REPORT, [](HWND v) { SetState(v, 0, LVIS_FOCUSED, LVIS_FOCUSED); },
         [](HWND v) { SetState(v, 2, LVIS_FOCUSED, LVIS_FOCUSED); },
         Then({Change(0, 0, LVIS_FOCUSED), Change(2, LVIS_FOCUSED, 0)}), 2, -1, 0},
        {"index -1 gives the focus to no row", LVS_REPORT, [](HWND v) { Choose(v, 1); },
         [](HWND v) { SetState(v, -1, LVIS_FOCUSED, LVIS_FOCUSED); }, {}, 1, 1, 1},
        {"index -1 takes the focus from every row", LVS_REPORT, [](HWND v) { Choose(v, 1); },
         [](HWND v) { SetState(v, -1, 0, LVIS_FOCUSED); }, Change(1, LVIS_SELECTED, kSelFocus), -1, 1, 1},
        {"index -1 selects every row in turn", LVS_REPORT, Nothing,
         [](HWND v) { SetState(v, -1, LVIS_SELECTED, LVIS_SELECTED); },
         Then({Change(0, LVIS_SELECTED, 0), Change(1, LVIS_SELECTED, 0), Change(2, LVIS_SELECTED, 0)}), -1, -1, 3},
        {"deleting the selected row: it loses its state first", LVS_REPORT, [](HWND v) { Choose(v, 1); },
         [](HWND v) { SendMessageW(v, LVM_DELETEITEM, 1, 0); },
         Then({Change(1, 0, kSelFocus), {{LVN_DELETEITEM, 1}}}), -1, 1, 0},
        {"deleting the last row passes the mark up", LVS_REPORT, [](HWND v) { Choose(v, 2); },
         [](HWND v) { SendMessageW(v, LVM_DELETEITEM, 2, 0); },
         Then({Change(2, 0, kSelFocus), {{LVN_DELETEITEM, 2}}}), -1, 1, 0},
        {"deleting a row above the selection", LVS_REPORT, [](HWND v) { Choose(v, 2); },
         [](HWND v) { SendMessageW(v, LVM_DELETEITEM, 0, 0); }, {{LVN_DELETEITEM, 0}}, 1, 1, 1},
        {"deleting a row below the selection", LVS_REPORT, [](HWND v) { Choose(v, 0); },
         [](HWND v) { SendMessageW(v, LVM_DELETEITEM, 2, 0); }, {{LVN_DELETEITEM, 2}}, 0, 0, 1},
        {"deleting every row tells each", LVS_REPORT, [](HWND v) { Choose(v, 1); },
         [](HWND v) { SendMessageW(v, LVM_DELETEALLITEMS, 0, 0); },
         {{LVN_DELETEALLITEMS, -1}, {LVN_DELETEITEM, 0}, {LVN_DELETEITEM, 1}, {LVN_DELETEITEM, 2}}, -1, -1, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND view = MakeView(c.style);
        for (int i = 0; i < 3; ++i)
            Insert(view, i, i == 0 ? u"a" : i == 1 ? u"b" : u"c", 0, 100 + i);
        c.prepare(view);
        Take();
        c.act(view);
        EXPECT_TRUE(SameNotifications(c.expected, Take()));
        EXPECT_EQ(Focus(view), c.focus) << "focus";
        EXPECT_EQ(Mark(view), c.mark) << "selection mark";
        EXPECT_EQ(Selected(view), c.selected) << "selected rows";
        DestroyWindow(view);
        Take();
    }
}

TEST_F(ListViewTest, NotificationsCarryTheRowsData)
{
    HWND view = MakeView(LVS_REPORT);
    LPARAM data = 0;
    MessageLog::Instance().reaction = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_DELETEITEM) {
            const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
            EXPECT_EQ(info->hdr.hwndFrom, view);
            EXPECT_EQ(info->hdr.idFrom, kId);
            EXPECT_EQ(wParam, kId);
            data = info->lParam;
        }
        return std::nullopt;
    };
    Insert(view, 0, u"a", 0, 0x5150);
    SendMessageW(view, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(data, 0x5150);
}

TEST_F(ListViewTest, AParentMayRefuseAChangeOrSpareTheDeletions)
{
    HWND view = MakeView(LVS_REPORT | LVS_SINGLESEL);
    Insert(view, 0, u"a");
    Insert(view, 1, u"b");
    Take();
    refuse_ = true;
    EXPECT_FALSE(SetState(view, 1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(SameNotifications({Changing(1, LVIS_SELECTED, 0)}, Take()));
    EXPECT_EQ(Selected(view), 0);
    refuse_ = false;
    quietDeleteAll_ = TRUE;
    EXPECT_TRUE(SendMessageW(view, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_TRUE(SameNotifications({{LVN_DELETEALLITEMS, -1}}, Take())) << "answered TRUE: no LVN_DELETEITEM";
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, PenAndKeysSelectAndNotify)
{
    HWND view = MakeView(LVS_REPORT | LVS_SINGLESEL);
    for (int i = 0; i < 4; ++i)
        Insert(view, i, u"row");
    Settle();
    Take();
    Tap(view, 1);
    Settle();
    EXPECT_TRUE(SameNotifications(Then({{{NM_SETFOCUS, -1}}, Change(1, kSelFocus, 0), {{NM_CLICK, 1}}}), Take()));
    EXPECT_EQ(Mark(view), 1);
    CeClockAdvance(600);
    Tap(view, 2);
    Settle();
    EXPECT_TRUE(SameNotifications(Then({Change(1, 0, kSelFocus), Change(2, kSelFocus, 0), {{NM_CLICK, 2}}}), Take()))
        << "single selection hands over: the row losing it first";
    EXPECT_EQ(Mark(view), 2);
    Key(VK_DOWN);
    Settle();
    EXPECT_TRUE(SameNotifications(
        Then({{{LVN_KEYDOWN, -1, 0, 0, VK_DOWN}}, Change(2, 0, kSelFocus), Change(3, kSelFocus, 0)}), Take()));
    Key(VK_DOWN);
    Settle();
    EXPECT_TRUE(SameNotifications({{LVN_KEYDOWN, -1, 0, 0, VK_DOWN}}, Take())) << "nothing below the last row";
    Key(VK_UP);
    Settle();
    EXPECT_TRUE(SameNotifications(
        Then({{{LVN_KEYDOWN, -1, 0, 0, VK_UP}}, Change(3, 0, kSelFocus), Change(2, kSelFocus, 0)}), Take()));
    EXPECT_EQ(Mark(view), 2);
    for (const UINT key : {static_cast<UINT>(VK_RETURN), cedev::kActionKey}) {
        Key(key);
        Settle();
        EXPECT_TRUE(SameNotifications({{LVN_KEYDOWN, -1, 0, 0, key}, {LVN_ITEMACTIVATE, 2}}, Take()))
            << "Enter and the device's action key activate the focused row";
    }
}

TEST_F(ListViewTest, ADoubleTapActivatesItsRow)
{
    HWND view = MakeView(LVS_REPORT);
    Insert(view, 0, u"a");
    Insert(view, 1, u"b");
    Settle();
    Tap(view, 0);
    Settle();
    Take();
    CeClockAdvance(500);
    Tap(view, 0);
    Settle();
    EXPECT_TRUE(SameNotifications({{NM_DBLCLK, 0}, {LVN_ITEMACTIVATE, 0}}, Take())) << "within the double-tap time";
    CeClockAdvance(501);
    Tap(view, 0);
    Settle();
    EXPECT_TRUE(SameNotifications({{NM_CLICK, 0}}, Take())) << "too late: a click, and nothing changed";
}

TEST_F(ListViewTest, ATapOnNothingClearsTheSelectionAndATapOnACheckBoxTurnsIt)
{
    HWND view = MakeView(LVS_REPORT, LVS_EX_CHECKBOXES);
    Insert(view, 0, u"a");
    Settle();
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1))
        << "check boxes start clear";
    const RECT box = ItemRect(view, 0, LVIR_BOUNDS);
    POINT p{box.left + 4, (box.top + box.bottom) / 2};
    ClientToScreen(view, &p);
    CeInjectPen(p.x, p.y, TRUE);
    CeInjectPen(p.x, p.y, FALSE);
    Settle();
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(Selected(view), 0) << "the box turns over without selecting";
    SetState(view, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    Key(VK_SPACE);
    Settle();
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "Space";

    SetState(view, 0, LVIS_SELECTED, LVIS_SELECTED);
    CeClockAdvance(600);
    p = POINT{100, 150};
    ClientToScreen(view, &p);
    CeInjectPen(p.x, p.y, TRUE);
    CeInjectPen(p.x, p.y, FALSE);
    Settle();
    EXPECT_EQ(Selected(view), 0);
}

struct NextCase {
    int start;
    UINT flags;
    int expected;
};

TEST_F(ListViewTest, GetNextItemFlags)
{
    HWND view = MakeView(LVS_REPORT);
    for (int i = 0; i < 6; ++i)
        Insert(view, i, u"r");
    SetState(view, 1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(view, 3, kSelFocus, kSelFocus);
    SetState(view, 4, LVIS_SELECTED, LVIS_SELECTED);
    SetState(view, 5, LVIS_CUT, LVIS_CUT);
    const NextCase cases[] = {
        {-1, LVNI_ALL, 0},
        {0, LVNI_ALL, 1},
        {5, LVNI_ALL, -1},
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {4, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {3, LVNI_FOCUSED, -1},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
        {-1, LVNI_CUT, 5},
        {3, LVNI_ABOVE, 2},
        {3, LVNI_BELOW, 4},
        {3, LVNI_ABOVE | LVNI_SELECTED, 1},
        {0, LVNI_ABOVE, -1},
        {5, LVNI_BELOW, -1},
        {3, LVNI_TORIGHT, -1},
        {-1, LVNI_BELOW, -1},
    };
    for (const NextCase& c : cases)
        EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(c.start), c.flags), c.expected)
            << "start " << c.start << " flags 0x" << std::hex << c.flags;
}

struct FindCase {
    int start;
    UINT flags;
    const char16_t* text;
    LPARAM data;
    int expected;
};

TEST_F(ListViewTest, FindItem)
{
    HWND view = MakeView(LVS_REPORT);
    const char16_t* labels[] = {u"apple", u"Banana", u"apricot", u"cherry"};
    for (int i = 0; i < 4; ++i)
        Insert(view, i, labels[i], 0, 10 * (i + 1));
    const FindCase cases[] = {
        {-1, LVFI_STRING, u"banana", 0, 1},
        {-1, LVFI_STRING, u"ap", 0, -1},
        {-1, LVFI_STRING | LVFI_PARTIAL, u"AP", 0, 0},
        {0, LVFI_STRING | LVFI_PARTIAL, u"ap", 0, 2},
        {2, LVFI_STRING | LVFI_PARTIAL, u"ap", 0, -1},
        {2, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, u"ap", 0, 0},
        {3, LVFI_STRING | LVFI_WRAP, u"cherry", 0, 3},
        {-1, LVFI_PARAM, nullptr, 30, 2},
        {-1, LVFI_PARAM, nullptr, 99, -1},
    };
    for (const FindCase& c : cases) {
        LVFINDINFOW find{};
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.data;
        EXPECT_EQ(SendMessageW(view, LVM_FINDITEMW, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)),
                  c.expected)
            << "start " << c.start << " flags 0x" << std::hex << c.flags;
    }
}

int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM direction)
{
    return static_cast<int>((a - b) * direction);
}

TEST_F(ListViewTest, SortItemsKeepsFocusAndMarkOnTheirRows)
{
    HWND view = MakeView(LVS_REPORT);
    Insert(view, 0, u"c", 0, 3);
    Insert(view, 1, u"a", 0, 1);
    Insert(view, 2, u"b", 0, 2);
    Choose(view, 0);
    Take();
    EXPECT_TRUE(SendMessageW(view, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(&ByData)));
    EXPECT_EQ(Text(view, 0) + Text(view, 1) + Text(view, 2), u"abc");
    EXPECT_EQ(Focus(view), 2);
    EXPECT_EQ(Mark(view), 2);
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 2);
    SendMessageW(view, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&ByData));
    EXPECT_EQ(Text(view, 0) + Text(view, 1) + Text(view, 2), u"cba");
    EXPECT_EQ(Focus(view), 0);
    EXPECT_TRUE(Take().empty()) << "sorting notifies nothing";
}

TEST_F(ListViewTest, ItemsTextsAndColumns)
{
    HWND view = MakeView(LVS_REPORT);
    EXPECT_EQ(Insert(view, 5, u"first"), 0) << "past the end goes last";
    EXPECT_EQ(Insert(view, 0, u"second"), 0);
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(u"12 KB");
    EXPECT_TRUE(SendMessageW(view, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(Text(view, 1, 1), u"12 KB");
    EXPECT_EQ(Text(view, 1), u"first");
    EXPECT_EQ(Text(view, 0, 1), u"") << "a subitem never set is empty";
    Take();

    WCHAR small[4];
    LVITEMW get{};
    get.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
    get.iItem = 1;
    get.pszText = small;
    get.cchTextMax = 4;
    get.stateMask = ~0u;
    EXPECT_TRUE(SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(std::u16string(small), u"fir") << "truncated and terminated";
    EXPECT_EQ(get.state, 0u);
    get.iItem = 2;
    EXPECT_FALSE(SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));

    LVITEMW set{};
    set.mask = LVIF_IMAGE | LVIF_PARAM;
    set.iItem = 0;
    set.iImage = 3;
    set.lParam = 77;
    EXPECT_TRUE(SendMessageW(view, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
    EXPECT_TRUE(SameNotifications(
        {Changing(0, 0, 0, LVIF_IMAGE | LVIF_PARAM), Changed(0, 0, 0, LVIF_IMAGE | LVIF_PARAM)}, Take()));
    get.iItem = 0;
    get.cchTextMax = 0;
    SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(get.iImage, 3);
    EXPECT_EQ(get.lParam, 77);

    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0), 80);
    EXPECT_TRUE(SendMessageW(view, LVM_SETCOLUMNWIDTH, 1, 50));
    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0), 50);
    EXPECT_FALSE(SendMessageW(view, LVM_SETCOLUMNWIDTH, 5, 50));
    SendMessageW(view, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    const LRESULT fitted = SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0);
    EXPECT_GT(fitted, 12);
    EXPECT_LT(fitted, 100);

    EXPECT_EQ(SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), 0);
    EXPECT_EQ(SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, 0),
              LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessageW(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT) << "the mask kept the rest";
    EXPECT_EQ(SendMessageW(view, LVM_SETSELECTIONMARK, 0, 1), -1);
    EXPECT_EQ(SendMessageW(view, LVM_GETSELECTIONMARK, 0, 0), 1);
}

TEST_F(ListViewTest, SortedStylePlacesRowsByLabel)
{
    HWND view = MakeView(LVS_REPORT | LVS_SORTASCENDING);
    Insert(view, 0, u"pear");
    EXPECT_EQ(Insert(view, 0, u"zucchini"), 1);
    EXPECT_EQ(Insert(view, 9, u"Apple"), 0);
    EXPECT_EQ(Text(view, 0) + u"," + Text(view, 1) + u"," + Text(view, 2), u"Apple,pear,zucchini");
}

// A window dump asks these of every list view it finds: none may change the
// view, redraw it or tell the parent anything.
TEST_F(ListViewTest, QuestionsChangeNothing)
{
    HWND view = MakeView(LVS_REPORT);
    Insert(view, 0, u"a", kSelFocus);
    Insert(view, 1, u"b");
    Settle();
    Take();
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(view, &update, FALSE));
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(view, 1), u"b");
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 0);
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, 0, LVNI_SELECTED), -1);
    const RECT row = ItemRect(view, 1);
    EXPECT_GT(row.bottom, row.top);
    LVHITTESTINFO hit{};
    hit.pt = POINT{5, (row.top + row.bottom) / 2};
    EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_FALSE(GetUpdateRect(view, &update, FALSE));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ListViewTest, RowRectanglesHeaderAndHitTest)
{
    HWND withHeader = MakeView(LVS_REPORT);
    HWND bare = MakeView(LVS_REPORT | LVS_NOCOLUMNHEADER);
    for (HWND view : {withHeader, bare}) {
        Insert(view, 0, u"a");
        Insert(view, 1, u"b");
    }
    const RECT first = ItemRect(bare, 0), second = ItemRect(bare, 1);
    const int row = first.bottom - first.top;
    EXPECT_EQ(first.top, 0) << "without a header the rows begin at the top";
    EXPECT_EQ(second.top, row);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, 180) << "all columns";
    const RECT headed = ItemRect(withHeader, 0);
    EXPECT_GT(headed.top, 0) << "below the header";
    const RECT label = ItemRect(withHeader, 0, LVIR_LABEL);
    EXPECT_LE(label.right, 100) << "the label stays in the first column";
    EXPECT_EQ(ItemRect(withHeader, 0, LVIR_SELECTBOUNDS).right, label.right);
    SendMessageW(withHeader, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(ItemRect(withHeader, 0, LVIR_SELECTBOUNDS).right, 180) << "full-row select";

    struct HitCase {
        POINT p;
        int item;
        UINT flags;
    };
    const HitCase hits[] = {
        {{10, row / 2}, 0, LVHT_ONITEMLABEL},
        {{10, row + row / 2}, 1, LVHT_ONITEMLABEL},
        {{10, 2 * row + 2}, -1, LVHT_NOWHERE},
        {{150, row / 2}, -1, LVHT_NOWHERE},
        {{10, -3}, -1, LVHT_ABOVE},
        {{10, 170}, -1, LVHT_BELOW},
    };
    for (const HitCase& c : hits) {
        LVHITTESTINFO hit{};
        hit.pt = c.p;
        EXPECT_EQ(SendMessageW(bare, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item)
            << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.flags, c.flags) << c.p.x << "," << c.p.y;
    }
}

TEST_F(ListViewTest, TheViewScrollsToKeepTheSelectionInSight)
{
    HWND view = MakeView(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER, 0, 100);
    for (int i = 0; i < 40; ++i)
        Insert(view, i, u"row");
    const int row = ItemRect(view, 0).bottom;
    const int page = static_cast<int>(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(page, 100 / row);
    Tap(view, 0);
    Settle();
    Key(VK_END);
    Settle();
    EXPECT_EQ(Focus(view), 39);
    const RECT last = ItemRect(view, 39);
    EXPECT_LE(last.bottom, 100) << "the last row in view";
    EXPECT_GE(last.top, 0);
    Key(VK_HOME);
    Settle();
    EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(SendMessageW(view, LVM_ENSUREVISIBLE, 20, FALSE));
    const RECT shown = ItemRect(view, 20);
    EXPECT_TRUE(shown.top >= 0 && shown.bottom <= 100);

    struct ScrollCase {
        int dy;
        int rows;
    };
    // A report scrolls by whole rows, the nearest to the pixels asked.
    const ScrollCase scrolls[] = {{(row + 1) / 2, 1}, {(row + 1) / 2 - 1, 0}, {2 * row, 2}, {-row, -1}};
    for (const ScrollCase& c : scrolls) {
        SendMessageW(view, LVM_ENSUREVISIBLE, 0, FALSE);
        const LRESULT top = SendMessageW(view, LVM_GETTOPINDEX, 0, 0);
        SendMessageW(view, LVM_SCROLL, 0, c.dy);
        EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), std::max<LRESULT>(0, top + c.rows)) << "dy " << c.dy;
    }
}

TEST_F(ListViewTest, ListAndIconViewsPlaceAndSelectTheirCells)
{
    HWND list = MakeView(LVS_LIST | LVS_SINGLESEL, 0, 60);
    HWND icons = MakeView(LVS_ICON | LVS_SINGLESEL);
    for (HWND view : {list, icons})
        for (int i = 0; i < 9; ++i)
            Insert(view, i, u"cell");
    const RECT a = ItemRect(list, 0), b = ItemRect(list, 1);
    EXPECT_EQ(b.top, a.bottom) << "a list fills its columns top to bottom";
    const int perColumn = 60 / (a.bottom - a.top);
    EXPECT_EQ(ItemRect(list, perColumn).left, a.right);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 0, LVNI_TORIGHT), perColumn);
    DestroyWindow(list);
    const RECT i0 = ItemRect(icons, 0), i1 = ItemRect(icons, 1);
    EXPECT_EQ(i1.left, i0.right) << "icons fill their lines left to right";
    EXPECT_EQ(i1.top, i0.top);

    Tap(icons, 1);
    Settle();
    EXPECT_EQ(SendMessageW(icons, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 1);
    Key(VK_RIGHT);
    Settle();
    EXPECT_EQ(SendMessageW(icons, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 2);
    const int perLine = 200 / (i0.right - i0.left);
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(SendMessageW(icons, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 2 + perLine) << "down one line";
}

TEST_F(ListViewTest, ColumnsAnswerAndAHeaderTapNamesItsColumn)
{
    HWND view = MakeView(LVS_REPORT);
    WCHAR text[16] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text;
    column.cchTextMax = 16;
    EXPECT_TRUE(SendMessageW(view, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::u16string(text), u"Size");
    EXPECT_EQ(column.cx, 80);
    EXPECT_EQ(column.iSubItem, 1);
    column.mask = LVCF_WIDTH;
    column.cx = 60;
    EXPECT_TRUE(SendMessageW(view, LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 1, 0), 60);
    Settle();
    Take();
    POINT p{120, 3};
    ClientToScreen(view, &p);
    CeInjectPen(p.x, p.y, TRUE);
    CeInjectPen(p.x, p.y, FALSE);
    Settle();
    EXPECT_TRUE(SameNotifications({{NM_SETFOCUS, -1}, {LVN_COLUMNCLICK, -1, 0, 0, 0, 1}}, Take()));
    EXPECT_TRUE(SendMessageW(view, LVM_DELETECOLUMN, 0, 0));
    EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0), 60) << "the second column moved up";
    EXPECT_FALSE(SendMessageW(view, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
}

// A report wider than its view scrolls sideways by keys and LVM_SCROLL,
// unless LVS_EX_NOHSCROLL keeps it at the left.
TEST_F(ListViewTest, NoHorizontalScrolling)
{
    struct Case {
        DWORD exStyle;
        bool scrolls;
    };
    for (const Case& c : {Case{0, true}, Case{LVS_EX_NOHSCROLL, false}}) {
        HWND view = MakeView(LVS_REPORT, c.exStyle);
        AddColumn(view, 2, u"Wide", 200);
        Insert(view, 0, u"a");
        SetFocus(view);
        Key(VK_RIGHT);
        Settle();
        EXPECT_EQ(ItemRect(view, 0).left < 0, c.scrolls) << "key, ex style 0x" << std::hex << c.exStyle;
        SendMessageW(view, LVM_SCROLL, 100, 0);
        EXPECT_EQ(ItemRect(view, 0).left < -50, c.scrolls) << "LVM_SCROLL, ex style 0x" << std::hex << c.exStyle;
        DestroyWindow(view);
    }
}

class ListViewPixels : public ListViewTest {
protected:
    static uint16_t ScreenPixel(HWND view, POINT p)
    {
        ClientToScreen(view, &p);
        int width = 0;
        const WORD* screen = CeScreenPixels(&width, nullptr);
        return screen[p.y * width + p.x];
    }
    static uint16_t Sys565(int index) { return static_cast<uint16_t>(ColorToPixel(16, GetSysColor(index))); }
    static uint16_t Rgb565(COLORREF colour) { return static_cast<uint16_t>(ColorToPixel(16, colour)); }

    // A 16 x 16 list of one red image.
    static HIMAGELIST RedImages()
    {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 1, 1);
        HDC screen = GetDC(nullptr);
        HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
        ReleaseDC(nullptr, screen);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, image);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, 16, 16};
        FillRect(dc, &all, red);
        DeleteObject(red);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, image, nullptr);
        DeleteObject(image);
        return list;
    }
};

TEST_F(ListViewPixels, ARowWithAnImageAndGridLines)
{
    HWND view = MakeView(LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    HIMAGELIST images = RedImages();
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    Insert(view, 0, u"Wm");
    Insert(view, 1, u"Wm");
    SetState(view, 1, LVIS_SELECTED, LVIS_SELECTED);
    SetFocus(view);
    Settle();
    const RECT icon = ItemRect(view, 0, LVIR_ICON);
    const RECT row = ItemRect(view, 0);
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_EQ(ScreenPixel(view, {icon.left + 8, (row.top + row.bottom) / 2}), Rgb565(RGB(255, 0, 0))) << "the image";
    EXPECT_EQ(ScreenPixel(view, {150, row.bottom - 1}), Sys565(COLOR_BTNFACE)) << "a row's grid line";
    EXPECT_EQ(ScreenPixel(view, {99, row.top + 3}), Sys565(COLOR_BTNFACE)) << "the first column's grid line";
    EXPECT_EQ(ScreenPixel(view, {150, row.top + 3}), Sys565(COLOR_WINDOW)) << "an empty cell";
    EXPECT_EQ(ScreenPixel(view, {150, 160 - 2}), Sys565(COLOR_WINDOW)) << "between grid lines below the rows";
    const RECT selected = ItemRect(view, 1);
    EXPECT_EQ(ScreenPixel(view, {150, selected.top + 3}), Sys565(COLOR_HIGHLIGHT)) << "full-row selection";
    EXPECT_EQ(ScreenPixel(view, {195, selected.top + 3}), Sys565(COLOR_WINDOW)) << "right of the columns";
    DestroyWindow(view);
    EXPECT_TRUE(ImageList_Destroy(images)) << "a shared list outlives the view";
}

// Selected rows show in the highlight while the view has the focus; without
// it, only LVS_SHOWSELALWAYS shows them, in the button face colour.
TEST_F(ListViewPixels, SelectionShowsWhileFocusedOrAlways)
{
    struct Case {
        const char* name;
        DWORD style;
        bool focused;
        int colour;
    };
    const Case cases[] = {
        {"focused", 0, true, COLOR_HIGHLIGHT},
        {"not focused", 0, false, COLOR_WINDOW},
        {"not focused, shown always", LVS_SHOWSELALWAYS, false, COLOR_BTNFACE},
    };
    for (const Case& c : cases) {
        HWND view = MakeView(LVS_REPORT | c.style);
        Insert(view, 0, u"W", LVIS_SELECTED);
        SetFocus(c.focused ? view : parent_);
        Settle();
        const RECT label = ItemRect(view, 0, LVIR_LABEL);
        EXPECT_EQ(ScreenPixel(view, {label.right - 2, label.top + 1}), Sys565(c.colour)) << c.name;
        EXPECT_EQ(ScreenPixel(view, {95, 2}), Sys565(COLOR_BTNFACE)) << c.name << ": the header";
        EXPECT_EQ(ScreenPixel(view, {99, 2}), Sys565(COLOR_BTNSHADOW)) << c.name << ": the header's column edge";
        DestroyWindow(view);
    }
}

}  // namespace
}  // namespace ce::test
