// The colours of the predefined controls: each asks its parent with its
// WM_CTLCOLOR* message before it paints, draws with the brush answered and
// the colours the parent left in the device context, and with the system's
// colours when the dialog procedure answers FALSE.
#include "dialog_fixture.h"

#include "gdi/pixel_format.h"

#include <ce/controls.h>

#include <algorithm>
#include <map>

namespace ce::test {
namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;
constexpr WORD kStaticId = 10;
constexpr WORD kCheckId = 11;
constexpr WORD kEditId = 12;
constexpr WORD kListId = 13;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A dialog of one control of each kind, none of which takes the focus, so
// that each paints once.
std::vector<uint8_t> ColoursTemplate()
{
    TemplateWriter w;
    w.Header(WS_POPUP | WS_VISIBLE | DS_SETFONT, 5, 0, 0, 150, 150, u"Colours");
    w.Item(SS_LEFT, 4, 4, 100, 10, kStaticId, kStaticClass, u"Il");
    w.Item(BS_CHECKBOX, 4, 18, 100, 12, kCheckId, kButtonClass, u"Il");
    w.Item(BS_PUSHBUTTON, 4, 34, 60, 14, IDOK, kButtonClass, u"Il");
    w.Item(ES_LEFT | WS_BORDER, 4, 52, 100, 14, kEditId, kEditClass, u"Il");
    w.Item(LBS_NOINTEGRALHEIGHT | WS_BORDER, 4, 70, 100, 50, kListId, kListBoxClass, u"");
    return w.Data();
}

uint16_t Pixel565(COLORREF colour)
{
    return static_cast<uint16_t>(ColorToPixel(16, colour));
}

uint16_t ScreenPixel(POINT p)
{
    int width = 0;
    const WORD* screen = CeScreenPixels(&width, nullptr);
    return screen[p.y * width + p.x];
}

// How many pixels of `colour` the screen shows within `r`.
int Count(const RECT& r, COLORREF colour)
{
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            n += ScreenPixel({x, y}) == Pixel565(colour);
    return n;
}

class ControlColoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        DialogLog::Instance().Clear();
        MessageLog::Instance().Clear();
    }
    void TearDown() override
    {
        if (dialog_)
            DestroyWindow(dialog_);
        for (auto& [message, brush] : brushes_)
            DeleteObject(brush);
        DialogLog::Instance().Clear();
        MessageLog::Instance().Clear();
    }
    // Shows the dialog; its procedure answers each WM_CTLCOLOR* message
    // with the brush of `answers` (FALSE for none), sets red text on yellow
    // in the device context, and logs which control asked.
    void Show(std::map<UINT, COLORREF> answers)
    {
        for (auto& [message, colour] : answers)
            brushes_[message] = CreateSolidBrush(colour);
        DialogLog::Instance().reaction = [this](HWND, UINT message, WPARAM wParam,
                                                LPARAM lParam) -> std::optional<INT_PTR> {
            if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
                return std::nullopt;
            const LoggedMessage row{dialog_, message, false, wParam != 0, lParam};
            if (std::find(asked_.begin(), asked_.end(), row) == asked_.end())
                asked_.push_back(row);
            auto brush = brushes_.find(message);
            if (brush == brushes_.end())
                return FALSE;
            SetTextColor(reinterpret_cast<HDC>(wParam), kRed);
            SetBkColor(reinterpret_cast<HDC>(wParam), kYellow);
            return reinterpret_cast<INT_PTR>(brush->second);
        };
        const auto bytes = ColoursTemplate();
        TemplateWriter copy;
        copy.Bytes(bytes.data(), bytes.size());
        dialog_ = CreateDialogIndirectParamW(nullptr, copy.Template(), nullptr, DialogLog::Procedure, 0);
        ASSERT_NE(dialog_, nullptr);
        SendDlgItemMessageW(dialog_, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Il"));
        for (int i = 0; i < 2; ++i) {
            CeWaitIdle();
            PumpDialog(dialog_);
        }
        CeWaitIdle();
    }
    LPARAM Item(int id) const { return reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)); }
    RECT Rect(int id) const
    {
        RECT r;
        GetWindowRect(GetDlgItem(dialog_, id), &r);
        return r;
    }
    // A point of control `id` near its right side, where no text is.
    POINT RightOf(int id, int dy = 0) const
    {
        const RECT r = Rect(id);
        return {r.right - 4, (r.top + r.bottom) / 2 + dy};
    }

    HWND dialog_ = nullptr;
    std::map<UINT, HBRUSH> brushes_;
    std::vector<LoggedMessage> asked_;  // each control's question, once, in order
};

TEST_F(ControlColoursTest, EachControlAsksItsParentBeforeItPaints)
{
    Show({});
    // The dialog paints before its controls, which paint from the last.
    EXPECT_TRUE(SameMessages({{dialog_, WM_CTLCOLORDLG, false, 1, reinterpret_cast<LPARAM>(dialog_)},
                              {dialog_, WM_CTLCOLORLISTBOX, false, 1, Item(kListId)},
                              {dialog_, WM_CTLCOLOREDIT, false, 1, Item(kEditId)},
                              {dialog_, WM_CTLCOLORBTN, false, 1, Item(IDOK)},
                              {dialog_, WM_CTLCOLORBTN, false, 1, Item(kCheckId)},
                              {dialog_, WM_CTLCOLORSTATIC, false, 1, Item(kStaticId)}},
                             asked_));
}

// The parent's brush fills each control's background (a list box's below
// its items); its text colour draws the text; its background colour stands
// behind a static's text and fills a list box's items. A push button keeps
// the system's face.
TEST_F(ControlColoursTest, TheParentsBrushAndColoursPaintTheControls)
{
    const COLORREF dialog = RGB(0, 0, 128), statics = RGB(0, 0, 255), buttons = RGB(0, 255, 255),
                   edits = RGB(255, 0, 255), lists = RGB(0, 255, 0);
    Show({{WM_CTLCOLORDLG, dialog},
          {WM_CTLCOLORSTATIC, statics},
          {WM_CTLCOLORBTN, buttons},
          {WM_CTLCOLOREDIT, edits},
          {WM_CTLCOLORLISTBOX, lists}});
    RECT frame;
    GetWindowRect(dialog_, &frame);
    const int row = static_cast<int>(SendDlgItemMessageW(dialog_, kListId, LB_GETITEMHEIGHT, 0, 0));
    const RECT list = Rect(kListId);
    struct Row {
        const char* name;
        POINT at;
        COLORREF expected;
    } rows[] = {
        {"the dialog", {frame.right - 3, frame.bottom - 3}, dialog},
        {"beside the static's text", RightOf(kStaticId), statics},
        {"beside the check box's text", RightOf(kCheckId), buttons},
        {"the push button's face", RightOf(IDOK), GetSysColor(COLOR_BTNFACE)},
        {"the edit's background", RightOf(kEditId), edits},
        {"the list box's item", {list.right - 4, list.top + 1 + row / 2}, kYellow},
        {"the list box below its item", {list.right - 4, list.bottom - 4}, lists},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenPixel(r.at), Pixel565(r.expected)) << r.name;
    for (int id : {kStaticId, kCheckId, kEditId, kListId})
        EXPECT_GT(Count(Rect(id), kRed), 0) << "the parent's text colour in control " << id;
    EXPECT_GT(Count(Rect(kStaticId), kYellow), 0) << "the parent's background colour behind the static's text";
    EXPECT_EQ(Count(Rect(IDOK), kRed), 0) << "the push button's text keeps the system's colour";
}

TEST_F(ControlColoursTest, ADialogProcedureAnsweringFalseLeavesTheSystemsColours)
{
    Show({});
    RECT frame;
    GetWindowRect(dialog_, &frame);
    const RECT list = Rect(kListId);
    struct Row {
        const char* name;
        POINT at;
        int expected;  // COLOR_*
    } rows[] = {
        {"the dialog", {frame.right - 3, frame.bottom - 3}, COLOR_STATIC},
        {"beside the static's text", RightOf(kStaticId), COLOR_STATIC},
        {"beside the check box's text", RightOf(kCheckId), COLOR_STATIC},
        {"the push button's face", RightOf(IDOK), COLOR_BTNFACE},
        {"the edit's background", RightOf(kEditId), COLOR_WINDOW},
        {"the list box below its item", {list.right - 4, list.bottom - 4}, COLOR_WINDOW},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenPixel(r.at), Pixel565(GetSysColor(r.expected))) << r.name;
    for (int id : {kStaticId, kCheckId})
        EXPECT_GT(Count(Rect(id), GetSysColor(COLOR_STATICTEXT)), 0) << "the static text colour in control " << id;
    for (int id : {kEditId, kListId})
        EXPECT_GT(Count(Rect(id), GetSysColor(COLOR_WINDOWTEXT)), 0) << "the window text colour in control " << id;
}

}  // namespace
}  // namespace ce::test
