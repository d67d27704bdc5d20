// The property sheet: a full-screen dialog between the taskbar and the
// soft-key band, its pages above a row of tabs along the bottom.
//
// How a sheet ends, and what its pages hear:
// - ok (IDOK to the sheet, as the taskbar's ok button sends it, or
//   PSM_PRESSBUTTON with PSBTN_OK): every created page, in page order, gets
//   PSN_KILLACTIVE and then PSN_APPLY; a page that answers TRUE to the first
//   or PSNRET_INVALID(_NOCHANGEPAGE) to the second keeps the sheet open (and,
//   but for _NOCHANGEPAGE, becomes the current page). PropertySheetW answers 1.
// - a page that calls EndDialog on itself ends the sheet at once, without
//   notifications; PropertySheetW answers what the page gave EndDialog.
// - cancel (Escape, IDCANCEL, WM_CLOSE or PSBTN_CANCEL): the current page
//   gets PSN_QUERYCANCEL, whose TRUE keeps the sheet open; then every created
//   page gets PSN_RESET. PropertySheetW answers 0.
// Whichever way it ends, the created pages are destroyed in page order (each
// gets WM_DESTROY), then every page's callback hears PSPCB_RELEASE.
//
// Enter and the device's action key inside a page press the page's own push
// button when one has the focus or the page has a default button (the
// dialog manager's rule within the page); a page without one has nothing to
// press, so the key is the sheet's ok, as the taskbar's button is; so it is
// on the row of tabs. A control that wants every key (DLGC_WANTALLKEYS)
// keeps it.
#include "commctrl/property_sheet.h"

#include "protocol/protocol.h"
#include "shell/full_screen_dialog.h"
#include "user/dialog_manager.h"
#include "user/modal_loop.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <array>

namespace ce {

namespace {

Sheet* SheetOf(HWND window)
{
    return reinterpret_cast<Sheet*>(GetWindowLongPtrW(window, DWLP_USER));
}

// What a page answers to a notification from its sheet.
LRESULT NotifyPage(const Sheet& sheet, const PropertyPage& page, UINT code, LPARAM lParam = 0)
{
    PSHNOTIFY notify{{sheet.window, 0, code}, lParam};
    return SendMessageW(page.window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

PropertyPage* CurrentPage(const Sheet& sheet)
{
    if (sheet.current < 0 || sheet.current >= static_cast<int>(sheet.pages.size()))
        return nullptr;
    return sheet.pages[static_cast<size_t>(sheet.current)].get();
}

RECT PageArea(const Sheet& sheet)
{
    RECT client;
    GetClientRect(sheet.window, &client);
    RECT tabs;
    GetWindowRect(sheet.tabs, &tabs);
    return RECT{0, 0, client.right, client.bottom - (tabs.bottom - tabs.top)};
}

// Fills the screen between the taskbar and the soft-key band; the row of
// tabs takes the bottom, the pages the rest.
void LayOut(Sheet& sheet)
{
    RECT screen;
    ShellDialogArea(SHIDIF_SIZEDLGFULLSCREEN, screen);
    MoveWindow(sheet.window, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top, TRUE);
    RECT client;
    GetClientRect(sheet.window, &client);
    RECT display = client;
    SendMessageW(sheet.tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const int row = std::max<int>(0, client.bottom - display.bottom);
    MoveWindow(sheet.tabs, 0, client.bottom - row, client.right, row, TRUE);
    const RECT area = PageArea(sheet);
    for (const auto& page : sheet.pages)
        if (page->window)
            MoveWindow(page->window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

// Shows page `index`, creating it the first time; false when it cannot be
// created, leaving the current page as it was.
bool ShowPage(Sheet& sheet, int index)
{
    PropertyPage& page = *sheet.pages[static_cast<size_t>(index)];
    if (!page.window) {
        if (!page.Create(sheet.window))
            return false;
        const RECT area = PageArea(sheet);
        MoveWindow(page.window, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    }
    PropertyPage* previous = CurrentPage(sheet);
    sheet.current = index;
    SendMessageW(sheet.tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyPage(sheet, page, PSN_SETACTIVE);
    if (previous && previous != &page)
        ShowWindow(previous->window, SW_HIDE);
    ShowWindow(page.window, SW_SHOW);
    if (HWND first = GetNextDlgTabItem(page.window, nullptr, FALSE))
        SetFocus(first);
    return true;
}

// A change of page that a person or PSM_SETCURSEL asks for: the current
// page may refuse to be left (PSN_KILLACTIVE answering TRUE).
bool ChangePage(Sheet& sheet, int index)
{
    if (index < 0 || index >= static_cast<int>(sheet.pages.size()))
        return false;
    if (index == sheet.current)
        return true;
    if (PropertyPage* current = CurrentPage(sheet); current && NotifyPage(sheet, *current, PSN_KILLACTIVE))
        return false;
    if (ShowPage(sheet, index))
        return true;
    SendMessageW(sheet.tabs, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
    return false;
}

void End(Sheet& sheet, INT_PTR result)
{
    sheet.ended = true;
    sheet.result = result;
    PostMessageW(sheet.window, WM_NULL, 0, 0);  // wakes the loop that waits
}

void PressOk(Sheet& sheet)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        PropertyPage& page = *sheet.pages[i];
        if (page.window && NotifyPage(sheet, page, PSN_KILLACTIVE)) {
            ChangePage(sheet, static_cast<int>(i));
            return;
        }
    }
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        PropertyPage& page = *sheet.pages[i];
        if (!page.window)
            continue;
        const LRESULT answer = NotifyPage(sheet, page, PSN_APPLY);
        if (answer == PSNRET_INVALID)
            ShowPage(sheet, static_cast<int>(i));
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE)
            return;
    }
    End(sheet, 1);
}

void PressCancel(Sheet& sheet)
{
    if (PropertyPage* current = CurrentPage(sheet); current && NotifyPage(sheet, *current, PSN_QUERYCANCEL))
        return;
    for (const auto& page : sheet.pages)
        if (page->window)
            NotifyPage(sheet, *page, PSN_RESET);
    End(sheet, 0);
}

LRESULT PressButton(Sheet& sheet, int button)
{
    if (button == PSBTN_OK || button == PSBTN_FINISH || button == PSBTN_APPLYNOW)
        PressOk(sheet);
    else if (button == PSBTN_CANCEL)
        PressCancel(sheet);
    return 0;
}

void AddTabs(const Sheet& sheet)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        std::u16string title = sheet.pages[i]->Title();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageW(sheet.tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Builds the sheet inside its dialog: tabs, layout, the start page. A start
// page that cannot be created fails the whole sheet. The pocket sheet always
// has the ok button, in the taskbar with its title.
void InitSheet(Sheet& sheet)
{
    SetWindowTextW(sheet.window, sheet.title.c_str());
    SHDoneButton(sheet.window, SHDB_SHOW);
    INITCOMMONCONTROLSEX tabs{sizeof tabs, ICC_TAB_CLASSES};
    InitCommonControlsEx(&tabs);
    sheet.tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | TCS_BOTTOM | WS_TABSTOP, 0, 0, 0, 0,
                                 sheet.window, nullptr, sheet.instance, nullptr);
    SendMessageW(sheet.tabs, WM_SETFONT, SendMessageW(sheet.window, WM_GETFONT, 0, 0), FALSE);
    AddTabs(sheet);
    LayOut(sheet);
    if (sheet.callback)
        sheet.callback(sheet.window, PSCB_INITIALIZED, 0);
    if (!sheet.tabs || !ShowPage(sheet, sheet.startPage))
        End(sheet, -1);
}

LRESULT SheetNotify(Sheet& sheet, const NMHDR& header)
{
    if (header.hwndFrom != sheet.tabs)
        return 0;
    if (header.code == TCN_SELCHANGING) {
        PropertyPage* current = CurrentPage(sheet);
        return current && NotifyPage(sheet, *current, PSN_KILLACTIVE) ? TRUE : FALSE;
    }
    if (header.code == TCN_SELCHANGE) {
        int chosen = static_cast<int>(SendMessageW(sheet.tabs, TCM_GETCURSEL, 0, 0));
        if (!ShowPage(sheet, chosen))
            SendMessageW(sheet.tabs, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
    }
    return 0;
}

INT_PTR Answer(HWND window, LRESULT result)
{
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

int PageIndex(const Sheet& sheet, HPROPSHEETPAGE handle)
{
    auto page = LookupPropertyPage(handle);
    for (size_t i = 0; i < sheet.pages.size(); ++i)
        if (sheet.pages[i] == page)
            return static_cast<int>(i);
    return -1;
}

INT_PTR SheetMessage(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return Answer(sheet.window, SheetNotify(sheet, *reinterpret_cast<const NMHDR*>(lParam)));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            PressOk(sheet);
        else if (LOWORD(wParam) == IDCANCEL)
            PressCancel(sheet);
        return TRUE;
    case WM_CLOSE:
        PressCancel(sheet);
        return TRUE;
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_RESET)
            LayOut(sheet);  // the screen turned
        return FALSE;
    case PSM_PRESSBUTTON:
        return Answer(sheet.window, PressButton(sheet, static_cast<int>(wParam)));
    case PSM_SETCURSEL: {
        int index = lParam ? PageIndex(sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
        return Answer(sheet.window, ChangePage(sheet, index));
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        return Answer(sheet.window, 0);  // no Apply button to enable on the pocket sheet
    case PSM_ISDIALOGMESSAGE:
        return Answer(sheet.window, SheetFilter(sheet, *reinterpret_cast<MSG*>(lParam)));
    case PSM_GETCURRENTPAGEHWND: {
        // None once the sheet has ended: a modeless sheet's owner then
        // destroys it.
        INT_PTR ignored = 0;
        PropertyPage* current = sheet.ended || PageEnded(sheet, &ignored) ? nullptr : CurrentPage(sheet);
        return Answer(sheet.window, reinterpret_cast<LRESULT>(current ? current->window : nullptr));
    }
    case PSM_GETTABCONTROL:
        return Answer(sheet.window, reinterpret_cast<LRESULT>(sheet.tabs));
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* sheet = reinterpret_cast<Sheet*>(lParam);
        sheet->window = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        InitSheet(*sheet);
        return FALSE;  // the start page placed the focus
    }
    Sheet* sheet = SheetOf(window);
    if (sheet && message == WM_DESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        TearDownPages(*sheet);
        if (sheet->ownedByWindow)
            delete sheet;
        return FALSE;
    }
    return sheet ? SheetMessage(*sheet, message, wParam, lParam) : FALSE;
}

namespace {

bool IsActionKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == cedev::kActionKey);
}

// Whether the page leaves the action key to the sheet: it has no push
// button to press and the control with the focus does not take the key.
bool PageLeavesActionKey(HWND page, MSG& msg)
{
    const auto code = static_cast<UINT>(SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
    if (code & (DLGC_WANTALLKEYS | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        return false;
    return HIWORD(SendMessageW(page, DM_GETDEFID, 0, 0)) != DC_HASDEFID;
}

}  // namespace

bool SheetFilter(Sheet& sheet, MSG& msg)
{
    if (!sheet.window || (msg.hwnd != sheet.window && !IsChild(sheet.window, msg.hwnd)))
        return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        PressCancel(sheet);
        return true;
    }
    PropertyPage* page = CurrentPage(sheet);
    if (!page || !page->window)
        return false;
    const bool inPage = msg.hwnd == page->window || IsChild(page->window, msg.hwnd);
    if (IsActionKey(msg) && (!inPage || PageLeavesActionKey(page->window, msg))) {
        PressOk(sheet);
        return true;
    }
    return IsDialogMessageW(page->window, &msg);
}

}  // namespace ce
