// The "Edit" class: selection and caret after keys, its messages as a table
// of calls and answers, what its parent hears and in which order, the pen,
// and its pixels.
#include "control_test.h"
#include "dialog_fixture.h"

#include <ce/controls.h>

#include <string>
#include <utility>

namespace ce::test {
namespace {

// The id goes in as the HMENU of each edit.
constexpr UINT kId = 9;

using Sel = std::pair<DWORD, DWORD>;  // EM_GETSEL's start and end

// One thing the user does: a key (with Shift held or not), or a character
// the device's keys cannot type, delivered as WM_CHAR.
struct Stroke {
    // When ch is non-zero the key and shift fields are ignored, and ch is posted as WM_CHAR.
    UINT key;
    bool shift;
    WCHAR ch;
};
// K('X') posts the virtual key 'X' without Shift; the rows expect it to arrive as lowercase 'x'.
constexpr Stroke K(UINT key) { return {key, false, 0}; }
constexpr Stroke S(UINT key) { return {key, true, 0}; }
constexpr Stroke C(WCHAR ch) { return {0, false, ch}; }

class EditTest : public ControlTest {
protected:
    HWND MakeEdit(DWORD style, const char16_t* text, int width = 200, int height = 100)
    {
        return CreateWindowExW(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
    }
    // The stroke goes the user's way: key messages to the focus, translated
    // into characters by the loop.
    static void Press(HWND edit, const Stroke& s)
    {
        if (s.ch) {
            PostMessageW(edit, WM_CHAR, s.ch, 0);
        } else {
            // Shift's WM_KEYDOWN comes before the key's down and up pair and its WM_KEYUP comes
            // after, so the key is sent while Shift is down.
            if (s.shift)
                PostMessageW(edit, WM_KEYDOWN, VK_SHIFT, 0);
            PostMessageW(edit, WM_KEYDOWN, s.key, 0);
            PostMessageW(edit, WM_KEYUP, s.key, 0);
            if (s.shift)
                PostMessageW(edit, WM_KEYUP, VK_SHIFT, 0);
        }
        MessageLog::Instance().Pump();
    }
    static Sel Selection(HWND edit)
    {
        DWORD start = 0, end = 0;
        // EM_GETSEL writes both ends through the pointers in wParam and lParam.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Widths and heights of the system font, which a new edit draws with.
    static int TextWidth(std::u16string_view text)
    {
        HDC dc = GetDC(nullptr);
        // Measuring is done with SYSTEM_FONT selected into the screen DC; the old object goes back
        // in before the DC is released.
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
    static int LineHeight()
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return metrics.tmHeight;
    }
    // EM_GETMARGINS returns the left margin in the low word and the right in the high word;
    // Margins adds the two to size a control around a text.
    static int LeftMargin(HWND edit) { return LOWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0)); }
    static int Margins(HWND edit)
    {
        const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
        return LOWORD(margins) + HIWORD(margins);
    }
    static void Show(HWND edit)
    {
        UpdateWindow(edit);
        Settle({});
    }
};

struct KeyRow {
    const char* name;
    DWORD style;
    const char16_t* text;
    // These two go to EM_SETSEL as wParam and lParam just as written, reversed ends included.
    int start, end;  // EM_SETSEL before the strokes
    std::vector<Stroke> strokes;
    const char16_t* textAfter;
    DWORD startAfter, endAfter;
};

TEST_F(EditTest, KeysMoveTheCaretExtendTheSelectionAndEdit)
{
    constexpr DWORD kLine = ES_AUTOHSCROLL;
    constexpr DWORD kLines = ES_MULTILINE | ES_AUTOVSCROLL;
    const KeyRow rows[] = {
        {"Right twice", kLine, u"abc", 0, 0, {K(VK_RIGHT), K(VK_RIGHT)}, u"abc", 2, 2},
        {"Left stops at the start", kLine, u"abc", 1, 1, {K(VK_LEFT), K(VK_LEFT)}, u"abc", 0, 0},
        {"Right stops at the end", kLine, u"abc", 3, 3, {K(VK_RIGHT)}, u"abc", 3, 3},
        {"End", kLine, u"abc", 1, 1, {K(VK_END)}, u"abc", 3, 3},
        {"Home", kLine, u"abc", 2, 2, {K(VK_HOME)}, u"abc", 0, 0},
        {"Up and Down step on one line", kLine, u"abc", 1, 1, {K(VK_DOWN), K(VK_DOWN), K(VK_UP)}, u"abc", 2, 2},
        {"Shift+Left extends from the caret", kLine, u"abcdef", 4, 4, {S(VK_LEFT), S(VK_LEFT)}, u"abcdef", 2, 4},
        {"Shift+Right then shrinks it", kLine, u"abcdef", 4, 4, {S(VK_LEFT), S(VK_LEFT), S(VK_RIGHT)}, u"abcdef", 3, 4},
        {"Shift+Home", kLine, u"abcdef", 4, 4, {S(VK_HOME)}, u"abcdef", 0, 4},
        {"Shift+End", kLine, u"abcdef", 2, 2, {S(VK_END)}, u"abcdef", 2, 6},
        {"EM_SETSEL puts the caret at the greater end", kLine, u"abcdef", 4, 1, {S(VK_LEFT)}, u"abcdef", 1, 3},
        {"an arrow leaves the selection from the caret", kLine, u"abcdef", 1, 4, {K(VK_LEFT)}, u"abcdef", 3, 3},
        {"a character replaces the selection", kLine, u"abcdef", 1, 4, {K('X')}, u"axef", 2, 2},
        {"Backspace", kLine, u"abc", 2, 2, {K(VK_BACK)}, u"ac", 1, 1},
        {"Backspace at the start", kLine, u"abc", 0, 0, {K(VK_BACK)}, u"abc", 0, 0},
        {"Backspace takes the selection", kLine, u"abcdef", 1, 3, {K(VK_BACK)}, u"adef", 1, 1},
        {"Delete", kLine, u"abc", 1, 1, {K(VK_DELETE)}, u"ac", 1, 1},
        {"Delete at the end", kLine, u"abc", 3, 3, {K(VK_DELETE)}, u"abc", 3, 3},
        {"Enter on one line", kLine, u"ab", 2, 2, {K(VK_RETURN)}, u"ab", 2, 2},
        {"Tab and Escape insert nothing", kLine, u"ab", 2, 2, {K(VK_TAB), K(VK_ESCAPE)}, u"ab", 2, 2},
        {"ES_NUMBER refuses all but digits", kLine | ES_NUMBER, u"", 0, 0,
         {K('1'), K('A'), C(u'-'), K(VK_SPACE), K('2')}, u"12", 2, 2},
        {"ES_UPPERCASE", kLine | ES_UPPERCASE, u"", 0, 0, {K('A'), C(u'b'), C(u'\u00E9')}, u"AB\u00C9", 3, 3},
        {"ES_LOWERCASE", kLine | ES_LOWERCASE, u"", 0, 0, {C(u'Q'), K('A')}, u"qa", 2, 2},
        {"ES_READONLY moves but keeps the text", kLine | ES_READONLY, u"abc", 1, 1,
         {K('X'), K(VK_BACK), K(VK_DELETE), S(VK_RIGHT)}, u"abc", 1, 2},
        {"a line break is one step right", kLines, u"ab\r\ncd", 2, 2, {K(VK_RIGHT)}, u"ab\r\ncd", 4, 4},
        {"and one step left", kLines, u"ab\r\ncd", 4, 4, {K(VK_LEFT)}, u"ab\r\ncd", 2, 2},
        {"Down keeps the column", kLines, u"abc\r\nabc", 1, 1, {K(VK_DOWN)}, u"abc\r\nabc", 6, 6},
        {"Up from the first line stays", kLines, u"abc\r\nabc", 1, 1, {K(VK_UP)}, u"abc\r\nabc", 1, 1},
        {"End of a line", kLines, u"abc\r\nabc", 1, 1, {K(VK_END)}, u"abc\r\nabc", 3, 3},
        {"Home of the second line", kLines, u"abc\r\nabc", 7, 7, {K(VK_HOME)}, u"abc\r\nabc", 5, 5},
        {"Enter breaks the line", kLines, u"ab", 1, 1, {K(VK_RETURN)}, u"a\r\nb", 3, 3},
        {"Backspace joins the lines", kLines, u"a\r\nb", 3, 3, {K(VK_BACK)}, u"ab", 1, 1},
        {"Delete joins them too", kLines, u"a\r\nb", 1, 1, {K(VK_DELETE)}, u"ab", 1, 1},
    };
    // Each row gets a fresh edit with the focus, which it destroys afterwards, so no selection or
    // undo state carries from one row to the next.
    for (const KeyRow& row : rows) {
        HWND edit = MakeEdit(row.style, row.text);
        ASSERT_NE(edit, nullptr) << row.name;
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(row.start), row.end);
        for (const Stroke& stroke : row.strokes)
            Press(edit, stroke);
        EXPECT_EQ(TextOf(edit), row.textAfter) << row.name;
        EXPECT_EQ(Selection(edit), Sel(row.startAfter, row.endAfter)) << row.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, MessagesAnswerAsDocumented)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"hello");
    ASSERT_NE(edit, nullptr);
    // Starting at 7 shows that EM_GETSEL writes both values.
    DWORD start = 7, end = 7;
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
              MAKELONG(0, 0));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    const auto minus1 = static_cast<WPARAM>(-1);
    // Each row gives a name, the message, wParam, lParam, the expected result and, where present,
    // the expected text afterwards. Under limit 7, replacing "ello" (1..5) in "hello" with
    // "abcdef" gives "habcdef" of 7, so "xyz" no longer fits.
    Check(edit, {
                    {"length", WM_GETTEXTLENGTH, 0, LPARAM{0}, 5},
                    {"select all", EM_SETSEL, 0, LPARAM{-1}, 0},
                    {"all", EM_GETSEL, 0, LPARAM{0}, MAKELONG(0, 5)},
                    {"a start of -1 removes the selection", EM_SETSEL, minus1, LPARAM{0}, 0},
                    {"the caret stays", EM_GETSEL, 0, LPARAM{0}, MAKELONG(5, 5)},
                    {"reversed ends", EM_SETSEL, 4, LPARAM{1}, 0},
                    {"ordered", EM_GETSEL, 0, LPARAM{0}, MAKELONG(1, 4)},
                    {"an end past the text", EM_SETSEL, 2, LPARAM{99}, 0},
                    {"the end of the text", EM_GETSEL, 0, LPARAM{0}, MAKELONG(2, 5)},
                    {"another negative end", EM_SETSEL, 1, LPARAM{-7}, 0},
                    {"the end of the text too", EM_GETSEL, 0, LPARAM{0}, MAKELONG(1, 5)},
                    {"the default limit", EM_GETLIMITTEXT, 0, LPARAM{0}, 30000},
                    {"limit 0", EM_LIMITTEXT, 0, LPARAM{0}, 0},
                    {"the most one line takes", EM_GETLIMITTEXT, 0, LPARAM{0}, 0x7FFE},
                    {"a larger limit", EM_SETLIMITTEXT, 100000, LPARAM{0}, 0},
                    {"is cut to that", EM_GETLIMITTEXT, 0, LPARAM{0}, 0x7FFE},
                    {"limit 7", EM_LIMITTEXT, 7, LPARAM{0}, 0},
                    {"not modified", EM_GETMODIFY, 0, LPARAM{0}, FALSE},
                    {"nothing to undo", EM_CANUNDO, 0, LPARAM{0}, FALSE},
                    {"replace the selection", EM_REPLACESEL, TRUE, u"abcdef", 0, u"habcdef"},
                    {"the caret after it", EM_GETSEL, 0, LPARAM{0}, MAKELONG(7, 7)},
                    {"modified", EM_GETMODIFY, 0, LPARAM{0}, TRUE},
                    {"can undo", EM_CANUNDO, 0, LPARAM{0}, TRUE},
                    {"beyond the limit", EM_REPLACESEL, TRUE, u"xyz", 0, u"habcdef"},
                    {"undo", EM_UNDO, 0, LPARAM{0}, TRUE, u"hello"},
                    {"what came back is selected", EM_GETSEL, 0, LPARAM{0}, MAKELONG(1, 5)},
                    {"a second undo redoes", EM_UNDO, 0, LPARAM{0}, TRUE, u"habcdef"},
                    {"empty the undo buffer", EM_EMPTYUNDOBUFFER, 0, LPARAM{0}, 0},
                    {"then nothing to undo", EM_UNDO, 0, LPARAM{0}, FALSE, u"habcdef"},
                    {"a replacement not to undo", EM_SETSEL, 0, LPARAM{1}, 0},
                    {"replaced", EM_REPLACESEL, FALSE, u"H", 0, u"Habcdef"},
                    {"leaves nothing to undo", EM_CANUNDO, 0, LPARAM{0}, FALSE},
                    {"clear modified", EM_SETMODIFY, FALSE, LPARAM{0}, 0},
                    {"cleared", EM_GETMODIFY, 0, LPARAM{0}, FALSE},
                    {"WM_SETTEXT ignores the limit", WM_SETTEXT, 0, u"0123456789", TRUE, u"0123456789"},
                    {"and leaves the caret at the start", EM_GETSEL, 0, LPARAM{0}, MAKELONG(0, 0)},
                    {"one line", EM_GETLINECOUNT, 0, LPARAM{0}, 1},
                    {"its index", EM_LINEINDEX, 0, LPARAM{0}, 0},
                    {"no second line", EM_LINEINDEX, 1, LPARAM{0}, -1},
                    {"its length", EM_LINELENGTH, 3, LPARAM{0}, 10},
                    {"the caret's line", EM_LINEFROMCHAR, minus1, LPARAM{0}, 0},
                    {"no password character", EM_GETPASSWORDCHAR, 0, LPARAM{0}, 0},
                    {"read-only", EM_SETREADONLY, TRUE, LPARAM{0}, TRUE},
                });
    WCHAR shortBuffer[4] = {};
    // A 4-character buffer takes 3 characters plus the terminator, and 3 is what is returned.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(shortBuffer)), 3);
    EXPECT_EQ(std::u16string_view(shortBuffer), u"012");
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditTest, MultiLineLimitsFollowTheirOwnRules)
{
    HWND edit = MakeEdit(ES_MULTILINE, u"");
    // Unlike one line, 0 gives 0xFFFF and -1 gives 0x7FFFFFFE, and a multi-line edit keeps no
    // password character.
    Check(edit, {
                    {"the default limit", EM_GETLIMITTEXT, 0, LPARAM{0}, 30000},
                    {"limit 0", EM_LIMITTEXT, 0, LPARAM{0}, 0},
                    {"is 0xFFFF", EM_GETLIMITTEXT, 0, LPARAM{0}, 0xFFFF},
                    {"limit -1", EM_LIMITTEXT, static_cast<WPARAM>(-1), LPARAM{0}, 0},
                    {"is the most", EM_GETLIMITTEXT, 0, LPARAM{0}, 0x7FFFFFFE},
                    {"a password character", EM_SETPASSWORDCHAR, u'*', LPARAM{0}, 0},
                    {"does not take", EM_GETPASSWORDCHAR, 0, LPARAM{0}, 0},
                });
}

TEST_F(EditTest, WrappedLinesAnswerTheirIndices)
{
    // Two words and a space fit on a line, three do not.
    const std::u16string_view text = u"abcd abcd abcd\r\n\r\nxy";
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, text.data());
    ASSERT_NE(edit, nullptr);
    // The width fits "abcd abcd" and one pixel more, so the text wraps after "abcd abcd " (10
    // characters, trailing space kept). Lines start at 0, 10, 16 (empty) and 18 ("xy").
    SetWindowPos(edit, nullptr, 0, 0, Margins(edit) + TextWidth(u"abcd abcd") + 1, 100,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(edit, EM_SETSEL, 12, 12);
    WCHAR line[8] = {};
    // EM_GETLINE reads the buffer's size from its first WORD and copies without a terminator,
    // which is why only 4 characters are compared.
    line[0] = 8;
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 4);
    EXPECT_EQ(std::u16string_view(line, 4), u"abcd");
    Check(edit, {
                    {"lines", EM_GETLINECOUNT, 0, LPARAM{0}, 4},
                    {"first", EM_LINEINDEX, 0, LPARAM{0}, 0},
                    {"after the wrap", EM_LINEINDEX, 1, LPARAM{0}, 10},
                    {"the empty line", EM_LINEINDEX, 2, LPARAM{0}, 16},
                    {"last", EM_LINEINDEX, 3, LPARAM{0}, 18},
                    {"none further", EM_LINEINDEX, 4, LPARAM{0}, -1},
                    {"the caret's", EM_LINEINDEX, static_cast<WPARAM>(-1), LPARAM{0}, 10},
                    {"the wrapped line keeps its space", EM_LINELENGTH, 0, LPARAM{0}, 10},
                    {"of a character in line 1", EM_LINELENGTH, 12, LPARAM{0}, 4},
                    {"the empty one", EM_LINELENGTH, 16, LPARAM{0}, 0},
                    {"past the text", EM_LINELENGTH, 21, LPARAM{0}, 0},
                    {"before the wrap", EM_LINEFROMCHAR, 9, LPARAM{0}, 0},
                    {"at the wrap", EM_LINEFROMCHAR, 10, LPARAM{0}, 1},
                    {"in the line break", EM_LINEFROMCHAR, 15, LPARAM{0}, 1},
                    {"past the text", EM_LINEFROMCHAR, 99, LPARAM{0}, 3},
                    {"first visible", EM_GETFIRSTVISIBLELINE, 0, LPARAM{0}, 0},
                    {"select across lines", EM_SETSEL, 7, LPARAM{12}, 0},
                    {"the selection's line", EM_LINEFROMCHAR, static_cast<WPARAM>(-1), LPARAM{0}, 0},
                    {"unselected on its lines", EM_LINELENGTH, static_cast<WPARAM>(-1), LPARAM{0}, 7 + 2},
                    {"a line out of range", EM_GETLINE, 4, u"........", 0},
                });
}

TEST_F(EditTest, ATypedCharacterTellsUpdateBeforeChange)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"");
    // Settle here drains the notifications from creation so each later check sees only its own.
    Settle({WM_COMMAND});
    SetFocus(edit);
    EXPECT_TRUE(SameMessages({Command(edit, EN_SETFOCUS)}, Settle({WM_COMMAND})));
    Press(edit, K('A'));
    EXPECT_TRUE(SameMessages({Command(edit, EN_UPDATE), Command(edit, EN_CHANGE)}, Settle({WM_COMMAND})));
    Press(edit, K(VK_LEFT));
    Press(edit, C(u'-'));
    EXPECT_TRUE(SameMessages({Command(edit, EN_UPDATE), Command(edit, EN_CHANGE)}, Settle({WM_COMMAND})))
        << "moving the caret tells nothing";
    // With "-a" already there, a limit of 2 refuses 'B' and reports only EN_MAXTEXT.
    SendMessageW(edit, EM_LIMITTEXT, 2, 0);
    Press(edit, K('B'));
    EXPECT_TRUE(SameMessages({Command(edit, EN_MAXTEXT)}, Settle({WM_COMMAND})));
    EXPECT_EQ(TextOf(edit), u"-a");
    SendMessageW(edit, EM_SETSEL, 0, 1);
    // Replacing "-" leaves room for one character, so "x" of "xyz" goes in and gives "xa";
    // EN_MAXTEXT comes before the change notifications.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xyz"));
    EXPECT_TRUE(SameMessages({Command(edit, EN_MAXTEXT), Command(edit, EN_UPDATE), Command(edit, EN_CHANGE)}, Settle({WM_COMMAND})))
        << "what fits goes in";
    EXPECT_EQ(TextOf(edit), u"xa");
    SetWindowTextW(edit, u"set");
    EXPECT_TRUE(SameMessages({Command(edit, EN_UPDATE), Command(edit, EN_CHANGE)}, Settle({WM_COMMAND})));
    SetFocus(parent_);
    EXPECT_TRUE(SameMessages({Command(edit, EN_KILLFOCUS)}, Settle({WM_COMMAND})));

    HWND lines = MakeEdit(ES_MULTILINE, u"");
    Settle({WM_COMMAND});
    SetWindowTextW(lines, u"set");
    EXPECT_TRUE(SameMessages({Command(lines, EN_UPDATE)}, Settle({WM_COMMAND}))) << "no EN_CHANGE for a multi-line WM_SETTEXT";
}

TEST_F(EditTest, WithoutAutomaticScrollingTheEditTakesWhatItShows)
{
    // Without ES_AUTOHSCROLL the width fits "abc" exactly, so 'D' is refused and EN_MAXTEXT is the
    // last notification.
    HWND line = MakeEdit(0, u"", 0, 30);
    SetWindowPos(line, nullptr, 0, 0, Margins(line) + TextWidth(u"abc"), 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(line);
    Settle({WM_COMMAND});
    for (UINT key : {UINT{'A'}, UINT{'B'}, UINT{'C'}, UINT{'D'}})
        Press(line, K(key));
    EXPECT_EQ(TextOf(line), u"abc");
    const auto heard = Settle({WM_COMMAND});
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Command(line, EN_MAXTEXT));

    // Room for two lines only: the second Enter is refused and 'C' joins line "b", which gives
    // "a\r\nbc".
    HWND lines = MakeEdit(ES_MULTILINE | ES_WANTRETURN, u"", 150, 2 * LineHeight() + 1);
    SetFocus(lines);
    for (UINT key : {UINT{'A'}, UINT{VK_RETURN}, UINT{'B'}, UINT{VK_RETURN}, UINT{'C'}})
        Press(lines, K(key));
    EXPECT_EQ(TextOf(lines), u"a\r\nbc");
}

TEST_F(EditTest, TypingIsTakenBackAsOneChange)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"x");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    for (UINT key : {UINT{'A'}, UINT{'B'}, UINT{'C'}})
        Press(edit, K(key));
    // Three typed keys undo as one step, and a second EM_UNDO puts them back.
    Check(edit, {
                    {"the typing goes", EM_UNDO, 0, LPARAM{0}, TRUE, u"x"},
                    {"and comes back", EM_UNDO, 0, LPARAM{0}, TRUE, u"xabc"},
                });
    Press(edit, K(VK_END));
    Press(edit, K(VK_BACK));
    // The deletion starts a new step: undo removes only "d" from "xabd" and leaves "xab".
    Press(edit, K('D'));
    Check(edit, {{"the typing after a deletion goes", EM_UNDO, 0, LPARAM{0}, TRUE, u"xab"}});
}

TEST_F(EditTest, TheViewFollowsTheCaret)
{
    HWND line = MakeEdit(ES_AUTOHSCROLL, u"", 60, 30);
    SetFocus(line);
    for (int i = 0; i < 20; ++i)
        Press(line, K('W'));
    // For one line EM_GETFIRSTVISIBLELINE gives the first visible character, so a value between 1
    // and 19 means the twenty W's scrolled.
    const auto first = SendMessageW(line, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 0) << "scrolled to show the caret at the end";
    EXPECT_LT(first, 20);
    Press(line, K(VK_HOME));
    EXPECT_EQ(SendMessageW(line, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    HWND lines = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, u"", 150, 2 * LineHeight() + 1);
    SetFocus(lines);
    for (UINT key : {UINT{'A'}, UINT{VK_RETURN}, UINT{'B'}, UINT{VK_RETURN}, UINT{'C'}})
        Press(lines, K(key));
    EXPECT_EQ(TextOf(lines), u"a\r\nb\r\nc");
    EXPECT_EQ(SendMessageW(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    Press(lines, K(VK_UP));
    EXPECT_EQ(SendMessageW(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    Press(lines, K(VK_UP));
    EXPECT_EQ(SendMessageW(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, TextStandsLeftCentredOrRight)
{
    constexpr int kWidth = 160;
    const struct {
        const char* name;
        DWORD style;
    } rows[] = {{"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}};
    for (const auto& row : rows) {
        HWND edit = MakeEdit(row.style, u"WW", kWidth, 30);
        Show(edit);
        POINT origin{0, 0};
        ClientToScreen(edit, &origin);
        const int text = TextWidth(u"WW");
        const int room = kWidth - Margins(edit) - text;
        // For example, margins of 2 + 2 and a 20-pixel text leave a room of 136, so ES_CENTER
        // starts at 2 + 68 = 70 and ES_RIGHT at 138.
        const int start = LeftMargin(edit) + (row.style == ES_CENTER ? room / 2 : row.style == ES_RIGHT ? room : 0);
        int inside = 0, outside = 0;
        for (int y = origin.y; y < origin.y + LineHeight(); ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool ink = ScreenPixel({origin.x + x, y}) == Sys565(COLOR_WINDOWTEXT);
                (x >= start - 1 && x <= start + text ? inside : outside) += ink;
            }
        EXPECT_GT(inside, 0) << row.name;
        EXPECT_EQ(outside, 0) << row.name;
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, APasswordShowsItsCharacterAndKeepsItsText)
{
    HWND edit = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, u"secret");
    Check(edit, {
                    {"shows stars", EM_GETPASSWORDCHAR, 0, LPARAM{0}, u'*'},
                    {"the text is the text", WM_GETTEXTLENGTH, 0, LPARAM{0}, 6, u"secret"},
                    {"another character", EM_SETPASSWORDCHAR, u'#', LPARAM{0}, 0},
                    {"shows", EM_GETPASSWORDCHAR, 0, LPARAM{0}, u'#'},
                });
    // Two passwords of one length look alike whatever their letters.
    HWND other = CreateWindowExW(0, WC_EDIT, u"iiiiii", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 10, 120, 200, 100,
                                 parent_, nullptr, nullptr, nullptr);
    SendMessageW(other, EM_SETPASSWORDCHAR, u'#', 0);
    Show(edit);
    Show(other);
    POINT a{0, 0}, b{0, 0};
    ClientToScreen(edit, &a);
    ClientToScreen(other, &b);
    int differ = 0, ink = 0;
    for (int y = 0; y < LineHeight(); ++y)
        for (int x = 0; x < 150; ++x) {
            differ += ScreenPixel({a.x + x, a.y + y}) != ScreenPixel({b.x + x, b.y + y});
            ink += ScreenPixel({a.x + x, a.y + y}) == Sys565(COLOR_WINDOWTEXT);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(ink, 0);
}

TEST_F(EditTest, APenDragSelectsAndATapPlacesTheCaret)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"abcdef");
    Show(edit);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    const int y = origin.y + LineHeight() / 2;
    auto at = [&](std::u16string_view before) { return origin.x + LeftMargin(edit) + TextWidth(before); };
    // The drag starts after "abcd" and ends after "a", so the anchor is 4 and the caret is 1.
    CeInjectPen(at(u"abcd"), y, TRUE);
    CeInjectPen(at(u"abc"), y, TRUE);
    CeInjectPen(at(u"a"), y, TRUE);
    CeInjectPen(at(u"a"), y, FALSE);
    Settle({WM_COMMAND});
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), Sel(1, 4));
    // Shift+Right moves the caret from 1 to 2 and leaves the anchor at 4.
    Press(edit, S(VK_RIGHT));
    EXPECT_EQ(Selection(edit), Sel(2, 4)) << "the caret is where the pen left";

    CeInjectPen(at(u"ab"), y, TRUE);
    CeInjectPen(at(u"ab"), y, FALSE);
    Settle({WM_COMMAND});
    EXPECT_EQ(Selection(edit), Sel(2, 2));
    // The drag starts right of the text inside the 200-pixel control and ends left of the control,
    // clamping to 0..6.
    CeInjectPen(origin.x + 190, y, TRUE);
    CeInjectPen(origin.x - 20, y, TRUE);
    CeInjectPen(origin.x - 20, y, FALSE);
    Settle({WM_COMMAND});
    EXPECT_EQ(Selection(edit), Sel(0, 6)) << "dragged past both ends of the text";

    HWND lines = CreateWindowExW(0, WC_EDIT, u"abc\r\nabc", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 120, 200, 100,
                                 parent_, nullptr, nullptr, nullptr);
    Show(lines);
    POINT top{0, 0};
    ClientToScreen(lines, &top);
    const int x0 = top.x + LeftMargin(lines);
    CeInjectPen(x0 + TextWidth(u"a"), top.y + LineHeight() / 2, TRUE);
    CeInjectPen(x0 + TextWidth(u"ab"), top.y + LineHeight() * 3 / 2, TRUE);
    CeInjectPen(x0 + TextWidth(u"ab"), top.y + LineHeight() * 3 / 2, FALSE);
    Settle({WM_COMMAND});
    EXPECT_EQ(Selection(lines), Sel(1, 7)) << "from the first line into the second";
}

TEST_F(EditTest, TheCaretAndTheSelectionShow)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"WW");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 2, 2);
    Show(edit);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    const POINT caret{origin.x + LeftMargin(edit) + TextWidth(u"WW"), origin.y + LineHeight() / 2};
    // The caret is drawn by inverting, so its pixel is the complement of the window colour.
    EXPECT_EQ(ScreenPixel(caret), static_cast<uint16_t>(~Sys565(COLOR_WINDOW))) << "the caret inverts";
    EXPECT_EQ(ScreenPixel({caret.x + 3, caret.y}), Sys565(COLOR_WINDOW));
    SetFocus(parent_);
    Show(edit);
    EXPECT_EQ(ScreenPixel(caret), Sys565(COLOR_WINDOW)) << "no caret without the focus";

    SetWindowTextW(edit, u"WWWW");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 2);
    Show(edit);
    const int middle = origin.x + LeftMargin(edit) + TextWidth(u"WW");
    auto count = [&](int from, int to, uint16_t colour) {
        int n = 0;
        for (int y = origin.y; y < origin.y + LineHeight(); ++y)
            for (int x = from; x < to; ++x)
                n += ScreenPixel({x, y}) == colour;
        return n;
    };
    const int left = origin.x + LeftMargin(edit);
    // Skipping one pixel either side of middle keeps glyph edges at the boundary out of both
    // counts.
    EXPECT_GT(count(left, middle - 1, Sys565(COLOR_HIGHLIGHT)), 0);
    EXPECT_GT(count(left, middle - 1, Sys565(COLOR_HIGHLIGHTTEXT)), 0);
    EXPECT_EQ(count(middle + 1, middle + TextWidth(u"WW"), Sys565(COLOR_HIGHLIGHT)), 0);
    EXPECT_GT(count(middle + 1, middle + TextWidth(u"WW"), Sys565(COLOR_WINDOWTEXT)), 0);
    SetFocus(parent_);
    Show(edit);
    EXPECT_EQ(count(left, middle - 1, Sys565(COLOR_HIGHLIGHT)), 0) << "the selection hides without the focus";
}

TEST_F(EditTest, ReadOnlyAndDisabledEditsTakeTheStaticColoursAndGreyText)
{
    HWND edit = MakeEdit(ES_READONLY, u"WWW");
    UpdateWindow(edit);
    // The read-only edit asks its parent with WM_CTLCOLORSTATIC, and lParam carries the edit
    // itself.
    const auto asked = Settle({WM_CTLCOLORSTATIC});
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().lParam, reinterpret_cast<LPARAM>(edit));
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    // x 150 is past "WWW" in the 200-pixel control, so only the background is read there.
    EXPECT_EQ(ScreenPixel({origin.x + 150, origin.y + 5}), Sys565(COLOR_STATIC));

    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    // Read-only is cleared first so the grey text comes from the disabled state alone.
    EnableWindow(edit, FALSE);
    Show(edit);
    int grey = 0, black = 0;
    for (int y = origin.y; y < origin.y + LineHeight(); ++y)
        for (int x = origin.x; x < origin.x + TextWidth(u"WWW") + LeftMargin(edit); ++x) {
            grey += ScreenPixel({x, y}) == Sys565(COLOR_GRAYTEXT);
            black += ScreenPixel({x, y}) == Sys565(COLOR_WINDOWTEXT);
        }
    EXPECT_GT(grey, 0);
    EXPECT_EQ(black, 0);
}

TEST_F(EditTest, AnEditAnswersItsDialogCode)
{
    HWND line = MakeEdit(0, u"");
    HWND lines = MakeEdit(ES_MULTILINE, u"");
    HWND returns = MakeEdit(ES_MULTILINE | ES_WANTRETURN, u"");
    constexpr LRESULT kEdit = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    auto code = [](HWND edit, UINT key) {
        // A key of 0 sends lParam 0, meaning no message to judge; otherwise a WM_KEYDOWN MSG for
        // that key is passed.
        MSG msg{edit, WM_KEYDOWN, key, 0, 0, {}};
        return SendMessageW(edit, WM_GETDLGCODE, key, key ? reinterpret_cast<LPARAM>(&msg) : 0);
    };
    const struct {
        const char* name;
        HWND edit;
        UINT key;
        LRESULT expected;
    } rows[] = {
        {"one line", line, 0, kEdit},
        {"one line, Enter", line, VK_RETURN, kEdit},
        {"lines", lines, 0, kEdit | DLGC_WANTALLKEYS},
        {"lines, a letter", lines, 'A', kEdit | DLGC_WANTALLKEYS},
        {"lines, Tab", lines, VK_TAB, kEdit},
        {"lines, Escape", lines, VK_ESCAPE, kEdit},
        {"lines, Enter", lines, VK_RETURN, kEdit},
        {"lines that want Enter", returns, VK_RETURN, kEdit | DLGC_WANTALLKEYS},
    };
    for (const auto& row : rows)
        EXPECT_EQ(code(row.edit, row.key), row.expected) << row.name;
}

// A dialog's Tab into an edit selects its text, so typing replaces it.
TEST(EditInDialogTest, TabSelectsTheTextOfTheEdit)
{
    CeClockSetManual(TRUE);
    DialogLog::Instance().Clear();
    // Button and Edit class ordinals; the header count 2 below matches the two items.
    constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081;
    TemplateWriter w;
    w.Header(WS_POPUP | DS_SETFONT, 2, 0, 0, 150, 60, u"Edit");
    w.Item(BS_PUSHBUTTON | WS_TABSTOP, 4, 4, 40, 14, IDOK, kButtonClass, u"OK");
    w.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 24, 100, 12, 20, kEditClass, u"name");
    // Created without an owner and without WS_VISIBLE, so it is shown explicitly below.
    HWND dialog = CreateDialogIndirectParamW(nullptr, w.Template(), nullptr, DialogLog::Procedure, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    PumpDialog(dialog);
    HWND edit = GetDlgItem(dialog, 20);
    // OK is the first tab stop, so it holds the focus before Tab.
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), edit);
    // With null pointers EM_GETSEL returns both ends packed, here 0..4, the whole of "name".
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 4));
    // The 'X' key arrives as 'x' and replaces the selected "name".
    PostMessageW(edit, WM_KEYDOWN, 'X', 0);
    PumpDialog(dialog);
    WCHAR text[8] = {};
    GetDlgItemTextW(dialog, 20, text, 8);
    EXPECT_EQ(std::u16string_view(text), u"x");
    DestroyWindow(dialog);
    // Pumping after the destroy lets its messages be handled before the log is cleared.
    PumpDialog(dialog);
    DialogLog::Instance().Clear();
}

}  // namespace
}  // namespace ce::test
