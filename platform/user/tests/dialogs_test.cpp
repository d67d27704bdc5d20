// Conformance of the dialog manager: the order of creation and of ending,
// the focus rule of WM_INITDIALOG, dialog units, controls by id, and modal
// loops nested over one another.
#include "dialog_fixture.h"

namespace ce::test {
namespace {

// kAct sits one above kTestMessages, and the procedures below recognise it by that value alone.
constexpr UINT kAct = kTestMessages + 1;  // posted to a dialog to act from inside its loop
// These are the predefined class ordinals that Item writes after 0xFFFF: Button here, and Static
// on the next line.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
// The template and the control's own WM_MEASUREITEM share this id, so the dialog procedure sees
// the same value in wParam and in MEASUREITEMSTRUCT.
constexpr int kMeasuredId = 50;
constexpr UINT kMeasuredHeight = 17;
constexpr char16_t kMeasuredClass[] = u"testMeasured";

// An owner-drawn control in the manner of a list box: it measures its
// items through its parent while it is being created, and logs its font.
LRESULT CALLBACK MeasuredProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control asks its parent during its own WM_CREATE, before the dialog has had
    // WM_INITDIALOG; itemHeight starts at 0 and stays 0 if nobody writes it.
    if (message == WM_CREATE) {
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, kMeasuredId, 0, 0, 0, 0};
        SendMessageW(GetParent(window), WM_MEASUREITEM, kMeasuredId, reinterpret_cast<LPARAM>(&measure));
        // GWL_USERDATA keeps the answer so a test can read it after creation, as
        // TheMeasuredHeightReachedTheControl does.
        SetWindowLongPtrW(window, GWL_USERDATA, measure.itemHeight);
    }
    // The fourth field records only whether a font handle came, and lParam is the redraw flag,
    // which is why the expected entries read 1 and FALSE.
    if (message == WM_SETFONT)
        DialogLog::Instance().Add({window, message, false, wParam != 0, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterMeasuredClass()
{
    // The static lambda registers the class once per process, because SetUp runs for every test
    // and a second RegisterClassW of the same name fails.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MeasuredProcedure;
        wc.lpszClassName = kMeasuredClass;
        return RegisterClassW(&wc);
    }();
    // ASSERT_NE in a void helper returns only from this helper, so SetUp carries on after a failed
    // registration with the failure recorded.
    ASSERT_NE(atom, 0);
}

// A label, the owner-drawn control, OK as the default button and Cancel.
std::vector<uint8_t> FormTemplate(DWORD extraStyle = 0)
{
    TemplateWriter w;
    // The count of 4 must equal the number of Item calls below, and the width of 140 units is what
    // MapDialogRectFollowsTheTemplateFontAndTheScreen converts into 210 * scale pixels.
    w.Header(WS_POPUP | DS_SETFONT | extraStyle, 4, 10, 10, 140, 80, u"Form");
    // The label has no WS_TABSTOP, so the measured control is the first tab stop, and the focus
    // tests rely on that.
    w.Item(SS_LEFT, 4, 4, 60, 8, 10, kStaticClass, u"Name:");
    w.Item(WS_TABSTOP, 4, 14, 80, 30, kMeasuredId, kMeasuredClass, u"");
    w.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 60, 40, 14, IDOK, kButtonClass, u"OK");
    w.Item(BS_PUSHBUTTON | WS_TABSTOP, 50, 60, 40, 14, IDCANCEL, kButtonClass, u"Cancel");
    return w.Data();
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeClockSetManual(TRUE);
        RegisterMeasuredClass();
        DialogLog::Instance().Clear();
        MessageLog::Instance().Clear();
        // Taking the log after pumping throws away the owner's creation messages, so later Take
        // calls hold only what the dialog caused.
        owner_ = CreateLogWindow(0, 40, 100, 100);
        CeWaitIdle();
        MessageLog::Instance().Pump();
        MessageLog::Instance().Take();
    }
    void TearDown() override
    {
        // Pumping after the destroy lets its messages be handled before both logs are cleared for
        // the next test.
        DestroyWindow(owner_);
        MessageLog::Instance().Pump();
        MessageLog::Instance().Clear();
        DialogLog::Instance().Clear();
    }
    // Runs a modal dialog from `bytes` whose procedure reacts as `react` says.
    INT_PTR Modal(const std::vector<uint8_t>& bytes, std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>
                                                         react, LPARAM param = 0, HWND owner = nullptr)
    {
        // The reaction has to be in place before creation starts, since WM_MEASUREITEM reaches the
        // procedure before WM_INITDIALOG does.
        DialogLog::Instance().reaction = std::move(react);
        // Copying into a TemplateWriter gives DWORD-aligned storage, and the pointer from
        // Template() lives only as long as `copy`, which lasts through the modal call.
        TemplateWriter copy;
        copy.Bytes(bytes.data(), bytes.size());
        // A null owner falls back to the fixture's window.
        return DialogBoxIndirectParamW(nullptr, copy.Template(), owner ? owner : owner_, DialogLog::Procedure, param);
    }
    HWND owner_ = nullptr;
};

TEST_F(DialogsTest, CreationSendsFontsMeasuresBeforeInitAndEndingDestroys)
{
    HWND dialog = nullptr;
    HWND measured = nullptr;
    const INT_PTR result = Modal(FormTemplate(), [&](HWND d, UINT message, WPARAM, LPARAM lParam) {
        std::optional<INT_PTR> answer;
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kMeasuredHeight;
            answer = TRUE;
        }
        if (message == WM_INITDIALOG) {
            dialog = d;
            measured = GetDlgItem(d, kMeasuredId);
            // Posting instead of ending now makes the dialog end from inside its running loop,
            // after it has been shown, as the WM_SHOWWINDOW TRUE entry before kAct shows.
            PostMessageW(d, kAct, 0, 0);
        }
        if (message == kAct)
            EndDialog(d, 42);
        return answer;
    }, 0x1234);
    EXPECT_EQ(result, 42);
    ASSERT_NE(measured, nullptr);
    // Once the dialog is destroyed its children are gone too, so reading from the dead handle
    // yields 0 rather than 17.
    EXPECT_EQ(GetWindowLongPtrW(measured, GWL_USERDATA), 0) << "gone with the dialog";
    // The order is the dialog's font, then the child's creation (WM_MEASUREITEM before that
    // child's font), and then WM_INITDIALOG, whose wParam is the first tab stop.
    EXPECT_TRUE(SameMessages({{dialog, WM_SETFONT, false, 1, FALSE},
                              {dialog, WM_MEASUREITEM, false, kMeasuredId, 1},
                              {measured, WM_SETFONT, false, 1, FALSE},
                              {dialog, WM_INITDIALOG, false, reinterpret_cast<WPARAM>(measured), 0x1234},
                              {dialog, WM_SHOWWINDOW, false, TRUE, 0},
                              {dialog, kAct, false, 0, 0},
                              {dialog, WM_SHOWWINDOW, false, FALSE, 0},
                              {dialog, WM_DESTROY, false, 0, 0}},
                             DialogLog::Instance().Take()));
    auto owner = MessageLog::Instance().Take();
    // Only WM_ENABLE is kept from the owner's log; everything else the owner heard is dropped.
    std::erase_if(owner, [](const LoggedMessage& m) { return m.message != WM_ENABLE; });
    EXPECT_TRUE(SameMessages({{owner_, WM_ENABLE, false, FALSE, 0}, {owner_, WM_ENABLE, false, TRUE, 0}}, owner))
        << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetForegroundWindow(), owner_) << "activation returns to the owner";
}

TEST_F(DialogsTest, TheMeasuredHeightReachedTheControl)
{
    LONG_PTR height = 0;
    Modal(FormTemplate(), [&](HWND d, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kMeasuredHeight;
            return TRUE;
        }
        if (message == WM_INITDIALOG) {
            // The value was stored during the control's WM_CREATE, so a non-zero height proves the
            // procedure answered WM_MEASUREITEM before WM_INITDIALOG.
            height = GetWindowLongPtrW(GetDlgItem(d, kMeasuredId), GWL_USERDATA);
            EndDialog(d, 1);
        }
        return std::nullopt;
    });
    EXPECT_EQ(height, static_cast<LONG_PTR>(kMeasuredHeight)) << "the dialog procedure was not there yet";
}

TEST_F(DialogsTest, EndDialogDuringInitDialogNeverShowsTheDialog)
{
    const INT_PTR result = Modal(FormTemplate(), [&](HWND d, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG)
            EndDialog(d, 7);
        return std::nullopt;
    });
    EXPECT_EQ(result, 7);
    auto log = DialogLog::Instance().Take();
    // No WM_SHOWWINDOW at all: a dialog ended inside WM_INITDIALOG is destroyed before it is
    // shown.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& m) { return m.message == WM_SHOWWINDOW; }), 0)
        << Describe(log);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

struct FocusRow {
    const char* name;
    BOOL initAnswer;
    int procFocusId;  // the control the procedure focuses itself, 0 for none
    int expectedId;
};

TEST_F(DialogsTest, FocusRuleOfInitDialog)
{
    // With TRUE the manager focuses WM_INITDIALOG's wParam, which is the first tab stop
    // kMeasuredId, even after the procedure has chosen IDCANCEL; FALSE leaves the procedure's
    // choice in place.
    const FocusRow rows[] = {
        {"TRUE focuses the first tab stop", TRUE, 0, kMeasuredId},
        {"TRUE overrides the procedure's choice", TRUE, IDCANCEL, kMeasuredId},
        {"FALSE keeps the procedure's choice", FALSE, IDCANCEL, IDCANCEL},
    };
    for (const FocusRow& row : rows) {
        int focused = -1;
        Modal(FormTemplate(), [&](HWND d, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                if (row.procFocusId)
                    SetFocus(GetDlgItem(d, row.procFocusId));
                // Focus is read later in kAct, after the manager has applied its rule to the
                // return value.
                PostMessageW(d, kAct, 0, 0);
                return row.initAnswer;
            }
            if (message == kAct) {
                focused = GetDlgCtrlID(GetFocus());
                EndDialog(d, 0);
            }
            return std::nullopt;
        });
        EXPECT_EQ(focused, row.expectedId) << row.name;
    }
}

TEST_F(DialogsTest, MapDialogRectFollowsTheTemplateFontAndTheScreen)
{
    // The shorter side of the screen divided by 240 gives the scale, for example 240 pixels → 1
    // and 480 → 2.
    const int scale = std::min(InProcessDevice::kWidth, InProcessDevice::kHeight) / 240;
    RECT mapped{}, wide{};
    LONG_PTR base = 0;
    Modal(FormTemplate(), [&](HWND d, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            // At base units of 6 x 13 and scale 1: left 4*6/4 = 6, top 8*13/8 = 13, right 160*6/4
            // = 240, bottom 16*13/8 = 26.
            mapped = {4, 8, 160, 16};
            MapDialogRect(d, &mapped);
            GetWindowRect(d, &wide);
            base = GetDialogBaseUnits();
            EndDialog(d, 0);
        }
        return std::nullopt;
    });
    // An 8-point "MS Shell Dlg" gives base units of 6 x 13 at 96 dpi, within
    // a pixel of twice as much at 192.
    EXPECT_EQ(mapped.left, 6 * scale);
    // The tolerance scale - 1 is 0 at scale 1 and a single pixel at scale 2; the bottom is allowed
    // twice that, because its 16 units are twice the top's 8.
    EXPECT_NEAR(mapped.top, 13 * scale, scale - 1);
    EXPECT_EQ(mapped.right, 240 * scale) << "160 units are the screen's width";
    EXPECT_NEAR(mapped.bottom, 26 * scale, 2 * (scale - 1));
    EXPECT_EQ(LOWORD(base), 6 * scale);
    EXPECT_NEAR(HIWORD(base), 13 * scale, scale - 1);
    // 140 units * 6 / 4 = 210 pixels at scale 1.
    EXPECT_EQ(wide.right - wide.left, 210 * scale) << "the template is 140 units wide";
}

TEST_F(DialogsTest, ATemplateWiderThanTheScreenStaysOnIt)
{
    TemplateWriter w;
    // At 161 units this template is one unit wider than the 160 that the previous test maps to 240
    // * scale; it has no items, so the count is 0.
    w.Header(WS_POPUP | DS_SETFONT, 0, 0, 0, 161, 100, u"Wide", 8, u"MS Sans Serif");
    RECT r{};
    Modal(w.Data(), [&](HWND d, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            GetWindowRect(d, &r);
            EndDialog(d, 0);
        }
        return std::nullopt;
    });
    // The expected rectangle runs from 0 to the device's full width, so the window is pulled back
    // onto the screen.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, InProcessDevice::kWidth);
}

TEST_F(DialogsTest, ControlsByIdTextNumbersAndChecks)
{
    TemplateWriter w;
    w.Header(WS_POPUP | DS_SETFONT, 3, 0, 0, 100, 60, u"Ids");
    w.Item(SS_LEFT, 0, 0, 50, 8, 5, kStaticClass, u"text");
    w.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10, 50, 10, 6, kButtonClass, u"check");
    w.Item(BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 20, 50, 10, 7, kButtonClass, u"radio");
    // A modeless dialog returns right away, so the checks run without a loop; w must outlive the
    // call because Template() points into w.
    HWND dialog = CreateDialogIndirectParamW(nullptr, w.Template(), owner_, DialogLog::Procedure, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, 6)), 6);
    const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0) << "the template's font";
    // Each control is expected to carry the very font handle the dialog reports.
    for (int id : {5, 6, 7})
        EXPECT_EQ(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0), font) << "control " << id;
    EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);
    struct IntRow {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } rows[] = {{"42", FALSE, 42, TRUE},        {"-42", TRUE, static_cast<UINT>(-42), TRUE}, {"-42", FALSE, 0, FALSE},
                {"4x", TRUE, 0, FALSE},        {"", TRUE, 0, FALSE},  {"4294967295", FALSE, 4294967295u, TRUE},
                {"4294967296", FALSE, 0, FALSE}, {"  7", FALSE, 7, TRUE}};
    for (const IntRow& row : rows) {
        std::u16string text(row.text, row.text + strlen(row.text));
        ASSERT_TRUE(SetDlgItemTextW(dialog, 5, text.c_str()));
        // Starting at -1 shows whether GetDlgItemInt wrote the flag at all.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 5, &translated, row.isSigned), row.value) << row.text;
        EXPECT_EQ(translated, row.translated) << row.text;
    }
    // When signed, (UINT)-15 is written as "-15", which is 3 characters.
    SetDlgItemInt(dialog, 5, static_cast<UINT>(-15), TRUE);
    WCHAR buffer[16];
    EXPECT_EQ(GetDlgItemTextW(dialog, 5, buffer, 16), 3u);
    EXPECT_EQ(std::u16string(buffer), u"-15");
    EXPECT_TRUE(CheckDlgButton(dialog, 6, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 6), static_cast<UINT>(BST_CHECKED));
    // The range 6..7 clears the check box with id 6 as well, even though it is not a radio button.
    EXPECT_TRUE(CheckRadioButton(dialog, 6, 7, 7));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 7), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 6), static_cast<UINT>(BST_UNCHECKED)) << "the range covers both ids";
    EXPECT_EQ(SendDlgItemMessageW(dialog, 7, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(dialog);
}

// A message box whose loop opens dialog A, whose loop opens dialog B, which
// ends during WM_INITDIALOG; then A ends, then the box is answered.
TEST_F(DialogsTest, ModalLoopsNestOverAMessageBox)
{
    const auto bytes = FormTemplate();
    std::vector<std::pair<std::string, bool>> enabled;
    INT_PTR innerResult = 0, outerResult = 0;
    HWND box = nullptr, a = nullptr;
    // A and B share this procedure: the first WM_INITDIALOG, while a is unset, is A, and any later
    // one is B, which ends at once with 5.
    auto dialogs = [&](HWND d, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG && !a) {
            a = d;
            PostMessageW(d, kAct, 0, 0);
        } else if (message == WM_INITDIALOG) {
            EndDialog(d, 5);
        } else if (message == kAct && d == a) {
            enabled.push_back({"box under dialog A", IsWindowEnabled(box) != FALSE});
            TemplateWriter copy;
            copy.Bytes(bytes.data(), bytes.size());
            // B is run from inside A's handler, so its modal loop nests over A's and B is owned by
            // A; 5 comes back and A then ends with 5 + 1 = 6.
            innerResult = DialogBoxIndirectParamW(nullptr, copy.Template(), a, DialogLog::Procedure, 0);
            enabled.push_back({"dialog A after B", IsWindowEnabled(a) != FALSE});
            EndDialog(a, innerResult + 1);
        }
        return std::nullopt;
    };
    // This reaction runs when kAct reaches the owner, which only happens inside the message box's
    // loop, because the post comes just before MessageBoxW.
    MessageLog::Instance().reaction = [&](HWND w, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (w != owner_ || message != kAct)
            return std::nullopt;
        // The box is looked up by its class because MessageBoxW does not hand back its window
        // while it runs.
        box = FindWindowW(CEDEV_MESSAGEBOX_CLASS, nullptr);
        enabled.push_back({"owner under the box", IsWindowEnabled(owner_) != FALSE});
        outerResult = Modal(bytes, dialogs, 0, box);
        enabled.push_back({"box after A", IsWindowEnabled(box) != FALSE});
        // Return on the box answers its only button, OK, and the test expects IDOK.
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    };
    PostMessageW(owner_, kAct, 0, 0);
    EXPECT_EQ(MessageBoxW(owner_, u"Below", u"Box", MB_OK), IDOK);
    EXPECT_EQ(innerResult, 5);
    EXPECT_EQ(outerResult, 6);
    const std::vector<std::pair<std::string, bool>> expected{
        {"owner under the box", false}, {"box under dialog A", false}, {"dialog A after B", true}, {"box after A", true}};
    EXPECT_EQ(enabled, expected);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
}  // namespace ce::test
