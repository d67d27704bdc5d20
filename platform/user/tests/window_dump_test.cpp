// The window dump as this process gives it: each window with its controls'
// states, read without changing them; a thread that does not answer; and the
// whole device's dump through the server, in its z-order.
#include "device_fixture.h"

#include "user/window_dump.h"

#include <nlohmann/json.hpp>

#include <future>
#include <thread>

namespace ce::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kCheckId = 11, kThreeStateId = 12, kPushId = 13, kListId = 14, kMultiId = 15, kOwnerDrawnId = 16,
              kComboId = 17, kTabsId = 18, kListViewId = 19;
constexpr size_t kChildren = 9;
constexpr int kListViewRows = 10;
constexpr int kListEntries = 20;
constexpr ULONG_PTR kItemData = 0xC0FFEE;

std::string Hex(HWND window)
{
    return cedev::WindowHandleText(reinterpret_cast<uintptr_t>(window));
}

Json RectOf(const RECT& r)
{
    return Json::array({r.left, r.top, r.right, r.bottom});
}

Json ScreenRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return RectOf(r);
}

// The child object of `dump` with control id `id`.
const Json& Child(const Json& dump, int id)
{
    for (const Json& child : dump["children"])
        if (child["id"] == id)
            return child;
    static const Json none;
    ADD_FAILURE() << "no child with id " << id << " in " << dump.dump(1);
    return none;
}

HWND Control(HWND parent, const char16_t* className, const char16_t* text, DWORD style, int x, int y, int cx, int cy,
             int id)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

class WindowDumpTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        parent_ = Keep(CreateLogWindow(0, 40, 240, 240));
        SetForegroundWindow(parent_);
        check_ = Control(parent_, u"Button", u"Gr\u00f6\u00dfe", BS_AUTOCHECKBOX, 10, 10, 100, 20, kCheckId);
        threeState_ = Control(parent_, u"Button", u"Maybe", BS_AUTO3STATE, 10, 32, 100, 20, kThreeStateId);
        push_ = Control(parent_, u"Button", u"Go", BS_PUSHBUTTON, 120, 10, 60, 20, kPushId);
        list_ = Control(parent_, u"ListBox", u"", WS_BORDER | WS_VSCROLL, 10, 60, 120, 80, kListId);
        for (int i = 0; i < kListEntries; ++i)
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((u"entry " + Number(i)).c_str()));
        multi_ = Control(parent_, u"ListBox", u"", LBS_MULTIPLESEL, 140, 60, 90, 60, kMultiId);
        for (const char16_t* text : {u"a", u"b", u"c"})
            SendMessageW(multi_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ownerDrawn_ = Control(parent_, u"ListBox", u"", LBS_OWNERDRAWFIXED, 140, 130, 90, 40, kOwnerDrawnId);
        SendMessageW(ownerDrawn_, LB_ADDSTRING, 0, static_cast<LPARAM>(kItemData));
        combo_ = Control(parent_, WC_COMBOBOX, u"", CBS_DROPDOWNLIST, 10, 150, 120, 80, kComboId);
        for (const char16_t* text : {u"one", u"two", u"three"})
            SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo_, CB_SETCURSEL, 2, 0);
        const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
        InitCommonControlsEx(&init);
        tabs_ = Control(parent_, WC_TABCONTROLW, u"", 0, 10, 180, 200, 50, kTabsId);
        for (const char16_t* text : {u"First", u"Second"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<LPWSTR>(text);
            SendMessageW(tabs_, TCM_INSERTITEMW, SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0),
                         reinterpret_cast<LPARAM>(&item));
        }
        SendMessageW(tabs_, TCM_SETCURSEL, 1, 0);
        MakeListView();
        SendMessageW(check_, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(threeState_, BM_SETCHECK, BST_INDETERMINATE, 0);
        SendMessageW(list_, LB_SETCURSEL, 3, 0);
        SendMessageW(multi_, LB_SETSEL, TRUE, 0);
        SendMessageW(multi_, LB_SETSEL, TRUE, 2);
        SetFocus(list_);
        Settle();
    }
    // A report without a header, only its first rows in view; rows 2 and 5
    // selected.
    void MakeListView()
    {
        const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&init);
        listView_ = Control(parent_, WC_LISTVIEWW, u"", LVS_REPORT | LVS_NOCOLUMNHEADER, 185, 10, 50, 45, kListViewId);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = 50;
        SendMessageW(listView_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (int i = 0; i < kListViewRows; ++i) {
            const std::u16string text = u"row " + Number(i);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_STATE;
            item.iItem = i;
            item.pszText = const_cast<LPWSTR>(text.c_str());
            item.state = item.stateMask = (i == 2 || i == 5) ? LVIS_SELECTED : 0;
            SendMessageW(listView_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    static std::u16string Number(int i)
    {
        const std::string text = std::to_string(i);
        return std::u16string(text.begin(), text.end());
    }
    Json Describe() const { return Json::parse(DescribeWindows(parent_)); }

    HWND parent_ = nullptr, check_ = nullptr, threeState_ = nullptr, push_ = nullptr;
    HWND list_ = nullptr, multi_ = nullptr, ownerDrawn_ = nullptr, combo_ = nullptr, tabs_ = nullptr;
    HWND listView_ = nullptr;
};

TEST_F(WindowDumpTest, EachWindowIsListedWithItsPlaceAndFlags)
{
    EnableWindow(push_, FALSE);
    ShowWindow(threeState_, SW_HIDE);
    const Json dump = Describe();
    EXPECT_EQ(dump["pid"], GetCurrentProcessId());
    EXPECT_EQ(dump["hwnd"], Hex(parent_));
    EXPECT_EQ(dump["class"], "testLogWindow");
    EXPECT_EQ(dump["id"], 0) << "a top-level window has no control id";
    EXPECT_EQ(dump["rect"], ScreenRect(parent_));
    ASSERT_EQ(dump["children"].size(), kChildren);
    for (HWND child = GetWindow(parent_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const Json& described = Child(dump, GetDlgCtrlID(child));
        EXPECT_EQ(described["hwnd"], Hex(child));
        EXPECT_EQ(described["rect"], ScreenRect(child)) << "screen pixels, right and bottom excluded";
        EXPECT_EQ(described["focused"], child == list_);
        EXPECT_EQ(described["visible"], child != threeState_);
        EXPECT_EQ(described["enabled"], child != push_);
        EXPECT_TRUE(described["children"].is_array());
    }
    EXPECT_EQ(Child(dump, kCheckId)["text"], "Gr\xC3\xB6\xC3\x9F" "e") << "UTF-8";
    EXPECT_EQ(Child(dump, kCheckId)["class"], "Button");
    // Children come in the parent's z-order from the top.
    EXPECT_EQ(dump["children"][0]["hwnd"], Hex(GetWindow(parent_, GW_CHILD)));
}

TEST_F(WindowDumpTest, ControlsGiveTheirStates)
{
    const Json dump = Describe();
    EXPECT_EQ(Child(dump, kCheckId)["checked"], 1);
    EXPECT_EQ(Child(dump, kThreeStateId)["checked"], 2);
    EXPECT_FALSE(Child(dump, kPushId).contains("checked")) << "a push button holds no check state";

    const Json& list = Child(dump, kListId);
    ASSERT_EQ(list["items"].size(), static_cast<size_t>(kListEntries));
    EXPECT_EQ(list["items"][0], "entry 0");
    EXPECT_EQ(list["items"][19], "entry 19");
    EXPECT_EQ(list["selection"], Json::array({3}));
    EXPECT_EQ(Child(dump, kMultiId)["selection"], Json::array({0, 2}));
    EXPECT_EQ(Child(dump, kOwnerDrawnId)["items"], Json::array({"0xc0ffee"})) << "no strings: the item data";
    EXPECT_FALSE(Child(dump, kPushId).contains("items"));

    const Json& combo = Child(dump, kComboId);
    EXPECT_EQ(combo["items"], Json::array({"one", "two", "three"}));
    EXPECT_EQ(combo["selection"], Json::array({2}));
    EXPECT_FALSE(combo.contains("itemRects")) << "its entries show in its drop-down list, a window of its own";

    const Json& tabs = Child(dump, kTabsId);
    EXPECT_EQ(tabs["items"], Json::array({"First", "Second"}));
    EXPECT_EQ(tabs["selection"], Json::array({1}));
    ASSERT_EQ(tabs["itemRects"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        RECT tab{};
        SendMessageW(tabs_, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
        MapWindowPoints(tabs_, nullptr, reinterpret_cast<POINT*>(&tab), 2);
        EXPECT_EQ(tabs["itemRects"][i], RectOf(tab)) << "tab " << i;
    }
}

// An entry in view has its rectangle on the screen, cut to the list's client
// area; one scrolled away has none.
TEST_F(WindowDumpTest, ItemRectanglesFollowScrolling)
{
    for (int top : {0, 10}) {
        SendMessageW(list_, LB_SETTOPINDEX, top, 0);
        const Json rects = Child(Describe(), kListId)["itemRects"];
        ASSERT_EQ(rects.size(), static_cast<size_t>(kListEntries));
        RECT client{};
        GetClientRect(list_, &client);
        POINT origin{0, 0};
        ClientToScreen(list_, &origin);
        int shown = 0;
        for (int i = 0; i < kListEntries; ++i) {
            RECT item{}, visible{};
            SendMessageW(list_, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
            if (!IntersectRect(&visible, &item, &client)) {
                EXPECT_TRUE(rects[i].is_null()) << "entry " << i << " at top " << top;
                continue;
            }
            ++shown;
            OffsetRect(&visible, origin.x, origin.y);
            EXPECT_EQ(rects[i], RectOf(visible)) << "entry " << i << " at top " << top;
        }
        EXPECT_TRUE(rects[top].is_array()) << "the top entry is in view";
        EXPECT_TRUE(rects[top == 0 ? kListEntries - 1 : 0].is_null());
        EXPECT_GT(shown, 2);
        EXPECT_LT(shown, kListEntries);
    }
}

// A list view's rows by their first column, its selected rows, and each
// row's whole rectangle on the screen while it is in view, as the view
// scrolls.
TEST_F(WindowDumpTest, AListViewGivesItsRowsSelectionAndPlaces)
{
    for (int shown : {0, kListViewRows - 1}) {
        SendMessageW(listView_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(shown), FALSE);
        const Json view = Child(Describe(), kListViewId);
        ASSERT_EQ(view["items"].size(), static_cast<size_t>(kListViewRows));
        EXPECT_EQ(view["items"][0], "row 0");
        EXPECT_EQ(view["items"][9], "row 9");
        EXPECT_EQ(view["selection"], Json::array({2, 5}));
        ASSERT_EQ(view["itemRects"].size(), static_cast<size_t>(kListViewRows));
        RECT client{};
        GetClientRect(listView_, &client);
        int inView = 0;
        for (int i = 0; i < kListViewRows; ++i) {
            RECT row{LVIR_BOUNDS, 0, 0, 0}, visible{};
            SendMessageW(listView_, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
            if (!IntersectRect(&visible, &row, &client)) {
                EXPECT_TRUE(view["itemRects"][i].is_null()) << "row " << i << " with row " << shown << " shown";
                continue;
            }
            ++inView;
            MapWindowPoints(listView_, nullptr, reinterpret_cast<POINT*>(&visible), 2);
            EXPECT_EQ(view["itemRects"][i], RectOf(visible)) << "row " << i << " with row " << shown << " shown";
        }
        EXPECT_TRUE(view["itemRects"][shown].is_array());
        EXPECT_GT(inView, 1);
        EXPECT_LT(inView, kListViewRows);
    }
}

// Focus, selection, check states, scrolling, z-order and paint state are as
// they were, and nothing waits in the queue because of the dump.
TEST_F(WindowDumpTest, TheDumpChangesNothing)
{
    HWND other = Keep(CreateLogWindow(20, 60, 100, 100));
    SetForegroundWindow(parent_);
    Settle();
    MessageLog::Instance().Clear();
    auto state = [&] {
        return std::vector<LRESULT>{reinterpret_cast<LRESULT>(GetFocus()),
                                    reinterpret_cast<LRESULT>(GetForegroundWindow()),
                                    SendMessageW(list_, LB_GETCURSEL, 0, 0),
                                    SendMessageW(list_, LB_GETTOPINDEX, 0, 0),
                                    SendMessageW(multi_, LB_GETSELCOUNT, 0, 0),
                                    SendMessageW(check_, BM_GETCHECK, 0, 0),
                                    SendMessageW(threeState_, BM_GETCHECK, 0, 0),
                                    SendMessageW(listView_, LVM_GETSELECTEDCOUNT, 0, 0),
                                    SendMessageW(listView_, LVM_GETTOPINDEX, 0, 0),
                                    SendMessageW(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
                                    reinterpret_cast<LRESULT>(GetWindow(parent_, GW_HWNDFIRST)),
                                    reinterpret_cast<LRESULT>(GetWindow(other, GW_HWNDNEXT)),
                                    static_cast<LRESULT>(GetQueueStatus(QS_ALLINPUT))};
    };
    const auto before = state();
    const std::string first = CollectWindowDump(1000);
    EXPECT_EQ(state(), before);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(parent_, &update, FALSE)) << "the dump made nothing to repaint";
    EXPECT_FALSE(GetUpdateRect(list_, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(listView_, &update, FALSE));
    EXPECT_TRUE(Without(Settle(), {WM_GETTEXT, WM_GETTEXTLENGTH}).empty()) << "only the text was read";
    EXPECT_EQ(CollectWindowDump(1000), first) << "a second dump sees the same";
}

// A window whose thread waits without taking sent messages is listed from the
// window table, and the dump does not wait for it beyond its time.
TEST_F(WindowDumpTest, AThreadThatDoesNotAnswerIsListedAsNotResponding)
{
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::promise<HWND> made;
    std::thread stuck([&] {
        // Hidden, so that neither its making nor its end sends activation
        // to the test's thread, which waits in join.
        HWND window = CreateLogWindow(10, 200, 50, 50, 0, false);
        SetWindowTextW(window, u"stuck");
        made.set_value(window);
        WaitForSingleObject(release, INFINITE);  // takes no sent message
        DestroyWindow(window);
    });
    HWND window = made.get_future().get();
    const Json dump = Json::parse(CollectWindowDump(50));
    SetEvent(release);
    stuck.join();
    CloseHandle(release);
    bool seenStuck = false, seenOwn = false;
    for (const Json& top : dump) {
        if (top["hwnd"] == Hex(window)) {
            seenStuck = true;
            EXPECT_EQ(top["responding"], false);
            EXPECT_EQ(top["class"], "testLogWindow") << "from the table";
            EXPECT_EQ(top["text"], "stuck");
        }
        if (top["hwnd"] == Hex(parent_)) {
            seenOwn = true;
            EXPECT_FALSE(top.contains("responding"));
            EXPECT_EQ(top["children"].size(), kChildren);
        }
    }
    EXPECT_TRUE(seenStuck && seenOwn) << dump.dump(1);
}

// A thread of its own that owns windows and takes messages until told to end.
class WindowThread {
public:
    explicit WindowThread(std::function<void()> make)
    {
        std::promise<DWORD> started;
        thread_ = std::thread([&] {
            make();
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
            started.set_value(GetCurrentThreadId());
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
        });
        id_ = started.get_future().get();
    }
    ~WindowThread()
    {
        PostThreadMessageW(id_, WM_QUIT, 0, 0);
        thread_.join();
    }

private:
    std::thread thread_;
    DWORD id_ = 0;
};

// Through the device: the windows of every process in the server's z-order,
// each described by its owner thread; the screen's size first.
TEST_F(WindowDumpTest, TheDeviceListsTopLevelWindowsFromTheTop)
{
    DestroyWindow(parent_);
    windows_.clear();
    Settle();
    HWND low = nullptr, high = nullptr, check = nullptr;
    WindowThread owner([&] {
        low = CreateLogWindow(0, 40, 100, 100);
        check = Control(low, u"Button", u"On", BS_AUTOCHECKBOX, 5, 5, 60, 20, kCheckId);
        SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
        high = CreateLogWindow(50, 80, 100, 100);
        SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    });
    char* text = CeDumpWindows(nullptr);
    ASSERT_NE(text, nullptr);
    const Json dump = Json::parse(text);
    CeFreeWindowDump(text);
    EXPECT_EQ(dump["screen"], Json::array({InProcessDevice::kWidth, InProcessDevice::kHeight}));
    std::vector<std::string> order;
    for (const Json& top : dump["windows"])
        order.push_back(top["hwnd"]);
    const auto lowAt = std::find(order.begin(), order.end(), Hex(low));
    const auto highAt = std::find(order.begin(), order.end(), Hex(high));
    ASSERT_NE(lowAt, order.end()) << dump.dump(1);
    ASSERT_NE(highAt, order.end()) << dump.dump(1);
    EXPECT_LT(lowAt, highAt) << "the raised window comes first";
    const Json& lowJson = dump["windows"][lowAt - order.begin()];
    EXPECT_FALSE(lowJson.contains("responding"));
    EXPECT_EQ(lowJson["pid"], GetCurrentProcessId());
    EXPECT_EQ(Child(lowJson, kCheckId)["checked"], 1) << "described by its owner thread";
    EXPECT_EQ(Child(lowJson, kCheckId)["rect"], ScreenRect(check));
}

}  // namespace
}  // namespace ce::test
