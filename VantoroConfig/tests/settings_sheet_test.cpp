// The settings sheet through its control-panel entry: the pages it opens
// on, the control panel's messages and the row it reports.
#include "sheet_driver.h"

#include <string>

namespace vantoro::test {
namespace {

using SettingsSheetTest = AppletTest;

std::u16string WindowText(HWND window)
{
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// lParam1 of CPL_DBLCLK is the start page: 0 opens Appearance, anything
// larger opens Items, the last page.
TEST_F(SettingsSheetTest, DoubleClickOpensTheSheetOnTheStartPageItNames)
{
    const struct {
        LPARAM startPage;
        int expectedControl;  // a control that only the expected page has
    } rows[] = {{0, IDC_TAB_SIZE}, {1, IDC_ADD}, {2, IDC_ADD}, {7, IDC_ADD}};
    for (const auto& row : rows) {
        SCOPED_TRACE("start page " + std::to_string(row.startPage));
        bool onExpectedPage = false;
        std::u16string title;
        Step([&] {
            title = WindowText(Sheet());
            onExpectedPage = GetDlgItem(Page(), row.expectedControl) != nullptr;
            PressOk();
        });
        EXPECT_EQ(CPlApplet(nullptr, CPL_DBLCLK, row.startPage, 0), 0) << "the sheet ran";
        EXPECT_TRUE(onExpectedPage);
        EXPECT_EQ(title, u"Vantoro Settings");
    }
}

TEST_F(SettingsSheetTest, TheControlPanelsOtherMessagesAnswerAsTheEntryPromises)
{
    const struct {
        UINT message;
        LONG answer;
    } rows[] = {{CPL_INIT, 1}, {CPL_GETCOUNT, 1}, {CPL_INQUIRE, 0}, {CPL_SELECT, 0},
                {CPL_STOP, 0}, {CPL_EXIT, 0},     {99, 0}};
    for (const auto& row : rows) {
        // The record of CPL_INQUIRE stays as it was: the applet fills nothing.
        CPLINFO untouched{7, 7, 7, 7};
        EXPECT_EQ(CPlApplet(nullptr, row.message, 0, reinterpret_cast<LPARAM>(&untouched)), row.answer)
            << "message " << row.message;
        EXPECT_EQ(untouched.idIcon, 7) << "message " << row.message;
    }
}

TEST_F(SettingsSheetTest, NewInquireReportsTheRowOfTheApplet)
{
    NEWCPLINFOW info;
    std::fill_n(reinterpret_cast<BYTE*>(&info), sizeof info, BYTE{0xCC});
    EXPECT_EQ(CPlApplet(nullptr, CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.dwSize, sizeof(NEWCPLINFOW));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.dwHelpContext, 0u);
    EXPECT_EQ(info.lData, IDI_APPLET);
    EXPECT_NE(info.hIcon, nullptr);
    EXPECT_EQ(std::u16string(info.szName), u"Kelvastra Vantoro");
    EXPECT_EQ(std::u16string(info.szInfo), u"Settings for Kelvastra Vantoro");
    EXPECT_EQ(info.szHelpFile[0], 0);
}

TEST_F(SettingsSheetTest, TheSheetAsksForThePocketVersionAndItsTitle)
{
    EXPECT_EQ(SheetCallback(nullptr, PSCB_GETVERSION, 0), 0x020E);
    WCHAR title[MAX_PATH];
    std::fill_n(title, MAX_PATH, u'x');
    EXPECT_EQ(SheetCallback(nullptr, PSCB_GETTITLE, reinterpret_cast<LPARAM>(title)), 0);
    EXPECT_EQ(std::u16string(title), u"Vantoro Settings");
    EXPECT_EQ(PageCallback(nullptr, PSPCB_CREATE, nullptr), 1u);
    EXPECT_EQ(PageCallback(nullptr, PSPCB_RELEASE, nullptr), 0u);
    EXPECT_EQ(PageCallback(nullptr, 3, nullptr), static_cast<UINT>(-1));
}

}  // namespace
}  // namespace vantoro::test
