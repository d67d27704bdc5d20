// Messages whose parameters reach memory, sent by this process to a window,
// list boxes and an edit of another (wm_probe's "messages" mode): what the pointers
// reach is copied there and back, the caller's buffer bounds the copy, posts
// of them are refused, and the receiver survives whatever the sender claims.
#include "server/tests/raw_client.h"
#include "server/tests/real_device.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using cedev::test::ChildProcess;

class CrossProcessMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe_ = std::make_unique<ChildProcess>(std::vector<std::string>{WM_PROBE_PATH, "messages"});
        const std::string lists = probe_->Line();
        ASSERT_EQ(lists.rfind("lists ", 0), 0u) << lists;
        char* end = nullptr;
        strings_ = Handle(std::strtoull(lists.c_str() + 6, &end, 16));
        numbers_ = Handle(std::strtoull(end, &end, 16));
        combo_ = Handle(std::strtoull(end, &end, 16));
        edit_ = Handle(std::strtoull(end, nullptr, 16));
        ASSERT_EQ(probe_->Line(), "ready");
        target_ = FindWindowW(u"probeMessages", nullptr);
        ASSERT_NE(target_, nullptr);
    }
    void TearDown() override
    {
        EXPECT_TRUE(probe_->Running()) << "the receiver survives";
    }
    static HWND Handle(unsigned long long value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }
    // Sends a message the probe prints, so that the probe's next line says
    // that nothing arrived in between.
    void ExpectNothingMoreArrived()
    {
        EXPECT_EQ(SendMessageW(target_, WM_USER + 4, 1, 2), 1);
        EXPECT_EQ(probe_->Line(), "numbers 1 2");
    }

    std::unique_ptr<ChildProcess> probe_;
    HWND target_ = nullptr;
    HWND strings_ = nullptr;
    HWND numbers_ = nullptr;
    HWND combo_ = nullptr;
    HWND edit_ = nullptr;
};

struct TextRow {
    const char* name;
    UINT message;
    WPARAM capacity;  // characters the caller says its buffer holds
    LRESULT result;
    std::u16string text;  // what the buffer holds up to its terminator
};

// The buffer is larger than the caller says: nothing beyond what it said is written.
TEST_F(CrossProcessMessagesTest, TextIsCopiedBackWithinTheCallersBuffer)
{
    const TextRow rows[] = {
        {"WM_GETTEXT into 64", WM_GETTEXT, 64, 19, u"Probe probeMessages"},
        {"WM_GETTEXT into 3: cut and terminated", WM_GETTEXT, 3, 2, u"Pr"},
        {"WM_GETTEXT into 1: the terminator only", WM_GETTEXT, 1, 0, u""},
        {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH, 0, 19, u"####"},
    };
    for (const TextRow& row : rows) {
        WCHAR buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        const LPARAM lParam = row.message == WM_GETTEXT ? reinterpret_cast<LPARAM>(buffer) : 0;
        EXPECT_EQ(SendMessageW(target_, row.message, row.capacity, lParam), row.result) << row.name;
        EXPECT_EQ(std::u16string(buffer, std::find(buffer, std::end(buffer), u'\0')).substr(0, row.text.size()),
                  row.text)
            << row.name;
        const size_t written = row.message == WM_GETTEXT ? row.capacity : 0;
        EXPECT_EQ(std::count(buffer + written, std::end(buffer), u'#'), std::end(buffer) - (buffer + written))
            << row.name << ": written beyond what the caller said";
    }
}

TEST_F(CrossProcessMessagesTest, SetTextReachesTheReceiverAsItsOwnString)
{
    EXPECT_EQ(SendMessageW(target_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed")), TRUE);
    EXPECT_EQ(probe_->Line(), "settext renamed");
    WCHAR title[32] = {};
    EXPECT_EQ(SendMessageW(target_, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(title)), 7);
    EXPECT_EQ(std::u16string(title), u"renamed");
    EXPECT_EQ(GetWindowTextW(target_, title, 32), 7) << "the device's record follows";
}

struct CopyDataRow {
    const char* name;
    COPYDATASTRUCT copy;
    LRESULT result;
    DWORD error;       // GetLastError after a refused send
    const char* line;  // what the receiver printed; null when it got nothing
};

TEST_F(CrossProcessMessagesTest, CopyDataIsCopiedAndALyingSizeFailsInTheSender)
{
    char data[] = "hello world";
    const CopyDataRow rows[] = {
        {"eleven bytes", {7, 11, data}, TRUE, 0, "copydata 7 11 hello world"},
        {"no bytes", {9, 0, nullptr}, TRUE, 0, "copydata 9 0 "},
        {"a size without data", {1, 0x7FFFFFFF, nullptr}, 0, ERROR_INVALID_PARAMETER, nullptr},
        {"a size beyond what may travel", {1, 0xFFFFFFF0, data}, 0, ERROR_NOT_ENOUGH_MEMORY, nullptr},
        {"data that cannot be read", {1, 16, reinterpret_cast<void*>(16)}, 0, ERROR_NOACCESS, nullptr},
    };
    for (const CopyDataRow& row : rows) {
        SetLastError(0);
        COPYDATASTRUCT copy = row.copy;
        EXPECT_EQ(SendMessageW(target_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), row.result) << row.name;
        EXPECT_EQ(GetLastError(), row.error) << row.name;
        if (row.line) {
            EXPECT_EQ(probe_->Line(), row.line) << row.name;
        }
    }
    ExpectNothingMoreArrived();
}

TEST_F(CrossProcessMessagesTest, AnUnknownMessagesParametersArriveAsNumbers)
{
    int local = 0;
    const WPARAM wParam = reinterpret_cast<WPARAM>(&local);
    char expected[64];
    std::snprintf(expected, sizeof expected, "numbers %llx deadbeef00000001", static_cast<unsigned long long>(wParam));
    EXPECT_EQ(SendMessageW(target_, WM_USER + 4, wParam, static_cast<LPARAM>(0xDEADBEEF00000001ull)), 1);
    EXPECT_EQ(probe_->Line(), expected);
}

// A post is refused to its caller; one that a client posts by hand, past
// libce, is dropped by the receiver instead of handing it a pointer.
TEST_F(CrossProcessMessagesTest, PointerMessagesAreNeverPostedToAnotherProcess)
{
    for (UINT message : {WM_SETTEXT, WM_GETTEXT, WM_COPYDATA, LB_ADDSTRING}) {
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(target_, message, 0, 0x1234)) << message;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << message;
    }
    const int raw = cedev::test::ConnectToServer(cedev::test::RealDevice::directory);
    cedev::test::SendHello(raw);
    cedev::test::SendRecord(raw, cedev::PostMessage{reinterpret_cast<uintptr_t>(target_), WM_SETTEXT, 0, 0, 0x1234},
                            2);
    EXPECT_EQ(cedev::test::NextRecord<cedev::PostMessageReply>(raw).error, 0u);
    close(raw);
    ExpectNothingMoreArrived();
}

enum class List { Strings, Numbers, Combo };

struct ListRow {
    const char* name;
    List list;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

TEST_F(CrossProcessMessagesTest, ListBoxItemsAreStringsOnlyWhereTheControlKeepsStrings)
{
    const auto text = [](const char16_t* s) { return reinterpret_cast<LPARAM>(s); };
    const ListRow rows[] = {
        {"add beta", List::Strings, LB_ADDSTRING, 0, text(u"beta"), 0},
        {"add alpha, sorted first", List::Strings, LB_ADDSTRING, 0, text(u"alpha"), 0},
        {"insert gamma", List::Strings, LB_INSERTSTRING, 2, text(u"gamma"), 2},
        {"find BETA", List::Strings, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text(u"BETA"), 1},
        {"find a prefix", List::Strings, LB_FINDSTRING, static_cast<WPARAM>(-1), text(u"gam"), 2},
        {"length of beta", List::Strings, LB_GETTEXTLEN, 1, 0, 4},
        {"item data, not a string", List::Numbers, LB_ADDSTRING, 0, 0x1234, 0},
        {"its data", List::Numbers, LB_GETITEMDATA, 0, 0, 0x1234},
        {"found by its data", List::Numbers, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x1234, 0},
        {"combo: add one", List::Combo, CB_ADDSTRING, 0, text(u"one"), 0},
        {"combo: add two", List::Combo, CB_ADDSTRING, 0, text(u"two"), 1},
        {"combo: find TWO", List::Combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text(u"TWO"), 1},
        {"combo: select by prefix", List::Combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), text(u"o"), 0},
    };
    const HWND lists[] = {strings_, numbers_, combo_};
    for (const ListRow& row : rows)
        EXPECT_EQ(SendMessageW(lists[static_cast<int>(row.list)], row.message, row.wParam, row.lParam), row.result)
            << row.name;

    WCHAR buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(SendMessageW(strings_, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"beta");
    EXPECT_EQ(buffer[5], u'#') << "nothing beyond the item's length and terminator";
    EXPECT_EQ(SendMessageW(strings_, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessageW(combo_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"two");
    EXPECT_EQ(SendMessageW(combo_, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::u16string(buffer), u"one") << "the selected item shows in the field";

    ULONG_PTR data[2] = {};
    EXPECT_EQ(SendMessageW(numbers_, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(data)),
              static_cast<LRESULT>(sizeof(ULONG_PTR) / sizeof(WCHAR)));
    EXPECT_EQ(data[0], 0x1234u) << "without strings an item's text is its data";
}

// EM_GETSEL fills whichever of its two pointers the caller gives; the
// probe's edit has "line" (6 to 10) selected.
TEST_F(CrossProcessMessagesTest, TheEditsSelectionReachesEitherPointer)
{
    struct Row {
        const char* name;
        bool start, end;  // the pointers given
    } rows[] = {{"both", true, true}, {"the start alone", true, false}, {"the end alone", false, true},
                {"neither", false, false}};
    for (const Row& row : rows) {
        DWORD start = 0xAAAA, end = 0xBBBB;
        const auto wParam = row.start ? reinterpret_cast<WPARAM>(&start) : 0;
        const auto lParam = row.end ? reinterpret_cast<LPARAM>(&end) : 0;
        EXPECT_EQ(SendMessageW(edit_, EM_GETSEL, wParam, lParam), MAKELONG(6, 10)) << row.name;
        EXPECT_EQ(start, row.start ? 6u : 0xAAAAu) << row.name;
        EXPECT_EQ(end, row.end ? 10u : 0xBBBBu) << row.name;
    }
}

struct LineRow {
    const char* name;
    WPARAM line;
    WORD size;  // characters the buffer's first word says it holds
    LRESULT result;
    std::u16string text;  // the characters copied, without a terminator
};

// EM_GETLINE's buffer says its size in its first word; the line comes back
// unterminated and no longer than that, and nothing beyond it is written.
TEST_F(CrossProcessMessagesTest, AnEditsLineIsCopiedWithinTheSizeItsBufferSays)
{
    const LineRow rows[] = {
        {"the first line into 32", 0, 32, 10, u"first line"},
        {"the second into 32", 1, 32, 6, u"second"},
        {"the second into 4: cut", 1, 4, 4, u"seco"},
        {"a line past the last", 5, 32, 0, u""},
    };
    for (const LineRow& row : rows) {
        WCHAR buffer[40];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        buffer[0] = row.size;
        EXPECT_EQ(SendMessageW(edit_, EM_GETLINE, row.line, reinterpret_cast<LPARAM>(buffer)), row.result)
            << row.name;
        EXPECT_EQ(std::u16string(buffer, row.text.size()), row.text) << row.name;
        const size_t kept = std::max<size_t>(row.text.size(), 1);
        EXPECT_EQ(std::count(buffer + kept, std::end(buffer), u'#'), std::end(buffer) - (buffer + kept))
            << row.name << ": written beyond the line";
    }
}

}  // namespace
