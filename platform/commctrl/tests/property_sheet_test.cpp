// Property sheets: what pages and callbacks hear, in order, as a sheet
// opens, changes page, ends each way it can, and refuses; its sizes.
//
// A modal sheet runs inside PropertySheetW, so each test hands the sheet a
// script: steps that run one at a time from the sheet's own loop.
#include "shell/tests/taskbar_probe.h"
#include "user/tests/device_fixture.h"
#include "user/tests/dialog_template_writer.h"

#include "protocol/protocol.h"

#include <ce/prsht.h>
#include <ce/shell.h>

#include <deque>
#include <functional>
#include <string>

namespace ce::test {
namespace {

constexpr WORD kCheckId = 100;
// Above the dialog manager's own DM_ messages.
constexpr UINT kNextStep = WM_USER + 500;

struct Script {
    std::vector<std::string> events;
    std::deque<std::function<void()>> steps;
    HWND sheet = nullptr;
    HWND pages[3] = {};
    RECT pageSize[3] = {};
    // Answers of the pages, by page and notification.
    std::function<LRESULT(int page, UINT code)> answer = [](int, UINT) { return LRESULT{0}; };
    UINT createRefusedFor = ~0u;
    // Pages log the commands they get, and each one cancels the sheet.
    bool commandsCancel = false;
    std::u16string replacedTitle;
};

Script* g_script = nullptr;

void Log(const std::string& event) { g_script->events.push_back(event); }

void NextStep()
{
    if (g_script->steps.empty())
        return;
    auto step = std::move(g_script->steps.front());
    g_script->steps.pop_front();
    step();
    if (!g_script->steps.empty() && g_script->sheet && IsWindow(g_script->sheet))
        PostMessageW(g_script->pages[0] ? g_script->pages[0] : g_script->sheet, kNextStep, 0, 0);
}

std::string NotificationName(UINT code)
{
    switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "killactive";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_QUERYCANCEL: return "querycancel";
    default: return "notify " + std::to_string(static_cast<int>(code));
    }
}

INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto index = static_cast<int>(GetWindowLongPtrW(page, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, index);
        g_script->pages[index] = page;
        g_script->sheet = GetParent(page);
        Log("init " + std::to_string(index));
        if (index == 0)
            PostMessageW(page, kNextStep, 0, 0);
        return TRUE;
    case WM_NOTIFY: {
        UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        Log(NotificationName(code) + " " + std::to_string(index));
        SetWindowLongPtrW(page, DWLP_MSGRESULT, g_script->answer(index, code));
        return TRUE;
    }
    case WM_SIZE: {
        RECT r;
        GetWindowRect(page, &r);
        g_script->pageSize[index] = r;
        return FALSE;
    }
    case WM_COMMAND:
        if (!g_script->commandsCancel)
            return FALSE;
        Log("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(index));
        PostMessageW(GetParent(page), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return TRUE;
    case WM_DESTROY:
        Log("destroy " + std::to_string(index));
        return FALSE;
    case kNextStep:
        NextStep();
        return TRUE;
    default:
        return FALSE;
    }
}

UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page)
{
    const auto index = static_cast<UINT>(page->lParam);
    Log((message == PSPCB_CREATE ? "create " : message == PSPCB_RELEASE ? "release " : "page callback ") +
        std::to_string(index));
    return message == PSPCB_CREATE ? (index == g_script->createRefusedFor ? 0 : 1) : 0;
}

int CALLBACK SheetCallback(HWND, UINT message, LPARAM lParam)
{
    switch (message) {
    case PSCB_INITIALIZED: Log("initialized"); break;
    case PSCB_GETVERSION: Log("getversion"); break;
    case PSCB_GETTITLE:
        Log("gettitle");
        if (!g_script->replacedTitle.empty())
            std::copy_n(g_script->replacedTitle.c_str(), g_script->replacedTitle.size() + 1, reinterpret_cast<WCHAR*>(lParam));
        break;
    default: break;
    }
    return 0;
}

class PropertySheetTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_script = &script_;
        // A page with one check box, so that keys have somewhere to go.
        page_.Header(DS_SETFONT | WS_POPUP | WS_CAPTION, 1, 0, 0, 160, 140, u"From the template")
            .Item(WS_TABSTOP | BS_AUTOCHECKBOX, 7, 7, 100, 12, kCheckId, 0x0080, u"Check");
    }
    void TearDown() override
    {
        g_script = nullptr;
        WindowTest::TearDown();
    }
    // A sheet of `count` pages (titles One, Two, Three; page 1 named by its
    // template when `titles` is false), run modally.
    INT_PTR Run(int count, UINT start = 0, DWORD extraFlags = 0)
    {
        static const char16_t* kTitles[] = {u"One", u"Two", u"Three"};
        std::vector<PROPSHEETPAGEW> pages(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            PROPSHEETPAGEW& p = pages[static_cast<size_t>(i)];
            p.dwSize = sizeof p;
            p.dwFlags = PSP_DLGINDIRECT | PSP_USECALLBACK | (i == 1 && !titles ? 0 : PSP_USETITLE);
            p.pResource = page_.Template();
            p.pszTitle = kTitles[i];
            p.pfnDlgProc = PageProcedure;
            p.lParam = i;
            p.pfnCallback = PageCallback;
        }
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE | extraFlags;
        header.pszCaption = u"Test Sheet";
        header.nPages = static_cast<UINT>(count);
        header.nStartPage = start;
        header.ppsp = pages.data();
        header.pfnCallback = SheetCallback;
        return PropertySheetW(&header);
    }
public:
    LRESULT ToSheet(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(script_.sheet, message, wParam, lParam);
    }

protected:
    static std::vector<std::string> Events(std::initializer_list<const char*> events)
    {
        return std::vector<std::string>(events.begin(), events.end());
    }
    void Step(std::function<void()> step) { script_.steps.push_back(std::move(step)); }

    Script script_;
    TemplateWriter page_;
    bool titles = true;
};

TEST_F(PropertySheetTest, OkAppliesEveryCreatedPageThenDestroysThemInOrder)
{
    Step([&] { EXPECT_TRUE(ToSheet(PSM_SETCURSEL, 1)); });
    Step([&] { ToSheet(PSM_PRESSBUTTON, PSBTN_OK); });
    EXPECT_EQ(Run(3), 1);
    EXPECT_EQ(script_.events,
              Events({"getversion", "gettitle", "initialized", "create 0", "init 0", "setactive 0", "killactive 0",
                      "create 1", "init 1", "setactive 1", "killactive 0", "killactive 1", "apply 0", "apply 1",
                      "destroy 0", "destroy 1", "release 0", "release 1", "release 2"}));
}

TEST_F(PropertySheetTest, CancelAsksTheCurrentPageThenResetsEveryCreatedPage)
{
    // Escape from the page's check box, as a person presses it.
    Step([&] {
        CeInjectKey(VK_ESCAPE, TRUE);
        CeInjectKey(VK_ESCAPE, FALSE);
    });
    EXPECT_EQ(Run(2), 0);
    EXPECT_EQ(script_.events, Events({"getversion", "gettitle", "initialized", "create 0", "init 0", "setactive 0",
                                      "querycancel 0", "reset 0", "destroy 0", "release 0", "release 1"}));
}

// Enter and the device's action key in a page press the page's default
// button when it has one; a page without one leaves them to the sheet's ok.
TEST_F(PropertySheetTest, TheActionKeyPressesThePagesDefaultButtonElseTheSheetsOk)
{
    constexpr WORD kDefaultId = 300;
    const std::vector<std::string> opened = {"getversion", "gettitle", "initialized", "create 0", "init 0",
                                             "setactive 0"};
    const std::vector<std::string> pressed = {"command 300 0", "querycancel 0", "reset 0"};
    const std::vector<std::string> ok = {"killactive 0", "apply 0"};
    const struct Case {
        const char* name;
        UINT key;
        bool defaultButton;
        bool onTabs;  // the row of tabs has the focus
        INT_PTR result;
        const std::vector<std::string>& heard;
    } cases[] = {
        {"Enter, a default button", VK_RETURN, true, false, 0, pressed},
        {"action key, a default button", cedev::kActionKey, true, false, 0, pressed},
        {"Enter, no default button", VK_RETURN, false, false, 1, ok},
        {"action key, no default button", cedev::kActionKey, false, false, 1, ok},
        {"Enter on the tabs, a default button", VK_RETURN, true, true, 1, ok},
    };
    for (const Case& c : cases) {
        script_ = Script{};
        script_.commandsCancel = true;
        page_ = TemplateWriter{};
        page_.Header(DS_SETFONT | WS_CHILD, c.defaultButton ? 2 : 1, 0, 0, 160, 140, u"")
            .Item(WS_TABSTOP | BS_AUTOCHECKBOX, 7, 7, 100, 12, kCheckId, 0x0080, u"Check");
        if (c.defaultButton)
            page_.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 30, 50, 14, kDefaultId, 0x0080, u"Go");
        Step([&] {
            if (c.onTabs)
                SetFocus(reinterpret_cast<HWND>(ToSheet(PSM_GETTABCONTROL)));
            CeInjectKey(c.key, TRUE);
            CeInjectKey(c.key, FALSE);
        });
        EXPECT_EQ(Run(1), c.result) << c.name;
        std::vector<std::string> expected = opened;
        expected.insert(expected.end(), c.heard.begin(), c.heard.end());
        expected.insert(expected.end(), {"destroy 0", "release 0"});
        EXPECT_EQ(script_.events, expected) << c.name;
    }
}

TEST_F(PropertySheetTest, APageThatEndsItsDialogEndsTheSheetWithItsResult)
{
    Step([&] { EndDialog(script_.pages[0], 7); });
    EXPECT_EQ(Run(2), 7);
    EXPECT_EQ(script_.events, Events({"getversion", "gettitle", "initialized", "create 0", "init 0", "setactive 0",
                                      "destroy 0", "release 0", "release 1"}));
}

// Each row: what a page answers, the step that meets the answer, and what
// the sheet then shows.
TEST_F(PropertySheetTest, RefusalsKeepTheSheetAsItWas)
{
    struct Case {
        const char* name;
        int page;
        UINT code;
        LRESULT answer;
        std::function<void(PropertySheetTest&)> step;
        int currentAfter;
    } cases[] = {
        {"leaving refused", 0, PSN_KILLACTIVE, TRUE, [](PropertySheetTest& t) { EXPECT_FALSE(t.ToSheet(PSM_SETCURSEL, 1)); }, 0},
        {"cancel refused", 0, PSN_QUERYCANCEL, TRUE, [](PropertySheetTest& t) { t.ToSheet(PSM_PRESSBUTTON, PSBTN_CANCEL); }, 0},
        {"ok refused by apply", 0, PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE, [](PropertySheetTest& t) { t.ToSheet(PSM_PRESSBUTTON, PSBTN_OK); }, 0},
    };
    for (const Case& c : cases) {
        script_ = Script{};
        script_.answer = [&](int page, UINT code) { return page == c.page && code == c.code ? c.answer : 0; };
        Step([&] { c.step(*this); });
        Step([&] {
            EXPECT_TRUE(IsWindow(script_.sheet)) << c.name << ": the sheet is still open";
            HWND current = reinterpret_cast<HWND>(ToSheet(PSM_GETCURRENTPAGEHWND));
            EXPECT_EQ(current, script_.pages[c.currentAfter]) << c.name;
            script_.answer = [](int, UINT) { return LRESULT{0}; };
            EndDialog(script_.pages[0], 1);
        });
        EXPECT_EQ(Run(2), 1) << c.name;
    }
}

TEST_F(PropertySheetTest, APageItsCallbackRefusesIsNeverShown)
{
    script_.createRefusedFor = 1;
    Step([&] { EXPECT_FALSE(ToSheet(PSM_SETCURSEL, 1)); });
    Step([&] {
        EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(ToSheet(PSM_GETTABCONTROL)), TCM_GETCURSEL, 0, 0), 0);
        EndDialog(script_.pages[0], 1);
    });
    EXPECT_EQ(Run(2), 1);
    EXPECT_EQ(script_.events, Events({"getversion", "gettitle", "initialized", "create 0", "init 0", "setactive 0",
                                      "killactive 0", "create 1", "destroy 0", "release 0", "release 1"}));
}

TEST_F(PropertySheetTest, AStartPageThatCannotBeMadeFailsTheSheet)
{
    script_.createRefusedFor = 0;
    EXPECT_EQ(Run(2), -1);
    EXPECT_EQ(script_.events,
              Events({"getversion", "gettitle", "initialized", "create 0", "release 0", "release 1"}));
    PROPSHEETHEADERW none{};
    none.dwSize = PROPSHEETHEADER_V1_SIZE - 4;
    EXPECT_EQ(PropertySheetW(&none), -1);
    EXPECT_EQ(PropertySheetW(nullptr), -1);
}

TEST_F(PropertySheetTest, TheSheetFillsTheScreenBetweenTaskbarAndSoftKeysWithItsTabsAlongTheBottom)
{
    script_.replacedTitle = u"Renamed";
    titles = false;
    Step([&] { ToSheet(PSM_SETCURSEL, 1); });
    Step([&] {
        constexpr int kWidth = InProcessDevice::kWidth, kHeight = InProcessDevice::kHeight;
        RECT sheet, tabs;
        GetWindowRect(script_.sheet, &sheet);
        HWND tabControl = reinterpret_cast<HWND>(ToSheet(PSM_GETTABCONTROL));
        GetWindowRect(tabControl, &tabs);
        const RECT expected{0, cedev::TaskbarHeight(kWidth, kHeight), kWidth,
                            kHeight - cedev::SoftKeyBandHeight(kWidth, kHeight)};
        EXPECT_TRUE(EqualRect(&sheet, &expected));
        EXPECT_EQ(tabs.bottom, sheet.bottom) << "tabs along the bottom";
        for (int i : {0, 1}) {
            const RECT& page = script_.pageSize[i];
            EXPECT_EQ(page.top, sheet.top) << "page " << i;
            EXPECT_EQ(page.bottom, tabs.top) << "page " << i;
            EXPECT_EQ(page.right - page.left, kWidth) << "page " << i;
        }
        WCHAR title[32] = {};
        GetWindowTextW(script_.sheet, title, 32);
        EXPECT_EQ(std::u16string(title), u"Renamed");
        TCITEMW item{};
        WCHAR text[32] = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessageW(tabControl, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"From the template") << "a page without its own title takes its template's";
        EndDialog(script_.pages[1], 1);
    });
    EXPECT_EQ(Run(2), 1);
}

// The sheet names itself in the taskbar beside its ok button, which applies
// and ends it; a page's own SHInitDialog leaves it where the sheet put it.
TEST_F(PropertySheetTest, TheTaskbarsOkAppliesAndEndsTheSheetAndAPageKeepsItsPlace)
{
    Step([&] {
        RECT before, after;
        GetWindowRect(script_.pages[0], &before);
        SHINITDLGINFO info{SHIDIM_FLAGS, script_.pages[0],
                           SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU};
        EXPECT_TRUE(SHInitDialog(&info));
        GetWindowRect(script_.pages[0], &after);
        EXPECT_TRUE(EqualRect(&before, &after)) << "the page keeps the sheet's page area";
        const RECT title = TaskbarPixels(cedev::ShellPainter::kTitleColour, 0, InProcessDevice::kWidth / 2);
        EXPECT_FALSE(IsRectEmpty(&title)) << "the sheet's title in the taskbar";
    });
    Step([&] {
        const RECT ok = TaskbarOkButton();
        ASSERT_FALSE(IsRectEmpty(&ok));
        TapScreen(ok);
    });
    EXPECT_EQ(Run(2), 1);
    EXPECT_EQ(script_.events, Events({"getversion", "gettitle", "initialized", "create 0", "init 0", "setactive 0",
                                      "killactive 0", "apply 0", "destroy 0", "release 0", "release 1"}));
}

}  // namespace
}  // namespace ce::test
