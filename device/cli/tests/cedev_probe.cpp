// A device program for cedev's tests, started by the device with its
// parameters as one text. Modes:
//   window CLASS X Y W H COLOUR  a shown window filled with an RGB 565 colour;
//                                a pen touch fills it with the inverse colour
//   busy CLASS X Y W H COLOUR    shows the wait cursor before anything else,
//                                then as window; a pen touch also clears
//                                the cursor
//   exit CODE                    ends at once with CODE
//   flood                        creates top-level windows, then children,
//                                until the device refuses; ends with 0 when
//                                the refusals came at the quotas, with the
//                                quota's error
//   chain                        nests children until the device refuses;
//                                ends with 0 when that came at the nesting
//                                limit
//   dialog                       the dialog of its resources, modal; its list
//                                holds alpha, beta, gamma with beta chosen,
//                                its drop-down list red, green, blue with red
//                                chosen; ends with the dialog's result (IDOK
//                                1, IDCANCEL 2), plus 10 when the box is
//                                checked, plus 100 times the drop-down list's
//                                choice
//   windows N                    N windows: top-level ones of 20 children
//                                each, the last one with what is left
//   sheet                        a modal property sheet of two pages, First
//                                and Second, titled by their templates; ends
//                                with the sheet's result (1 for ok) plus 10
//                                for each page that was created
#include "cedev_probe_ids.h"
#include "server/window_stack.h"
#include "user/window_pixels.h"

#include <ce/ce.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint16_t g_colour = 0;
bool g_clearsCursor = false;

void Fill(HWND window, uint16_t colour)
{
    auto pixels = ce::GetWindowPixels(window);
    if (!pixels)
        return;
    auto* bits = static_cast<uint16_t*>(pixels->buffer.bits);
    std::fill_n(bits, pixels->buffer.width * pixels->buffer.height, colour);
    pixels->onDamage({0, 0, pixels->buffer.width, pixels->buffer.height});
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        Fill(window, static_cast<uint16_t>(~g_colour));
        if (g_clearsCursor)
            SetCursor(nullptr);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunWindow(const std::vector<std::string>& words)
{
    std::u16string className(words[1].begin(), words[1].end());
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, className.c_str(), u"", WS_POPUP | WS_VISIBLE, std::atoi(words[2].c_str()),
                                  std::atoi(words[3].c_str()), std::atoi(words[4].c_str()),
                                  std::atoi(words[5].c_str()), nullptr, nullptr, nullptr, nullptr);
    g_colour = static_cast<uint16_t>(std::strtoul(words[6].c_str(), nullptr, 0));
    Fill(window, g_colour);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

HWND NewWindow(LPCWSTR className, HWND parent)
{
    const DWORD style = parent ? WS_CHILD : WS_POPUP;
    return CreateWindowExW(0, className, u"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                           nullptr, nullptr, nullptr);
}

// Windows made until one is refused, but no more than `most`.
size_t CreateUntilRefused(LPCWSTR className, HWND parent, size_t most, HWND* first = nullptr)
{
    size_t made = 0;
    for (HWND window; made < most && (window = NewWindow(className, parent)); ++made) {
        if (first && !*first)
            *first = window;
    }
    return made;
}

void RegisterProbeClass()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"probeFlood";
    RegisterClassW(&wc);
}

// Well past the quotas, so that a device without them is seen to lack them.
constexpr size_t kFloodCap = 30000;

int RunFlood()
{
    RegisterProbeClass();
    HWND first = nullptr;
    const size_t topLevel = CreateUntilRefused(u"probeFlood", nullptr, kFloodCap, &first);
    const DWORD topLevelError = GetLastError();
    const size_t children = first ? CreateUntilRefused(u"probeFlood", first, kFloodCap) : 0;
    const DWORD childError = GetLastError();
    const bool atQuotas = topLevel == cedev::kMaxTopLevelWindowsPerProcess &&
                          topLevel + children == cedev::kMaxWindowsPerProcess;
    return atQuotas && topLevelError == ERROR_NO_MORE_USER_HANDLES && childError == ERROR_NO_MORE_USER_HANDLES ? 0
                                                                                                                : 1;
}

int RunChain()
{
    RegisterProbeClass();
    HWND window = NewWindow(u"probeFlood", nullptr);
    int depth = 0;
    for (HWND child; depth < static_cast<int>(kFloodCap) && (child = NewWindow(u"probeFlood", window)); ++depth)
        window = child;
    return depth == cedev::kMaxWindowNesting && GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : 1;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        for (const WCHAR* text : {u"alpha", u"beta", u"gamma"})
            SendDlgItemMessageW(dialog, IDC_PROBE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageW(dialog, IDC_PROBE_LIST, LB_SETCURSEL, 1, 0);
        for (const WCHAR* text : {u"red", u"green", u"blue"})
            SendDlgItemMessageW(dialog, IDC_PROBE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageW(dialog, IDC_PROBE_COMBO, CB_SETCURSEL, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            const bool checked = IsDlgButtonChecked(dialog, IDC_PROBE_CHECK) == BST_CHECKED;
            const LRESULT chosen = SendDlgItemMessageW(dialog, IDC_PROBE_COMBO, CB_GETCURSEL, 0, 0);
            EndDialog(dialog, LOWORD(wParam) + (checked ? 10 : 0) + 100 * chosen);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int RunDialog()
{
    return static_cast<int>(
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PROBE), nullptr, DialogProcedure, 0));
}

int g_pagesCreated = 0;

INT_PTR CALLBACK PageProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        ++g_pagesCreated;
    return message == WM_INITDIALOG;
}

int RunSheet()
{
    InitCommonControls();
    PROPSHEETPAGEW pages[2] = {};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].hInstance = GetModuleHandleW(nullptr);
        pages[i].pszTemplate = MAKEINTRESOURCEW(i == 0 ? IDD_PROBE_PAGE1 : IDD_PROBE_PAGE2);
        pages[i].pfnDlgProc = PageProcedure;
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MAXIMIZE;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = u"Probe Sheet";
    header.nPages = 2;
    header.ppsp = pages;
    const INT_PTR result = PropertySheetW(&header);
    return static_cast<int>(result) + 10 * g_pagesCreated;
}

// Each top-level window holds this many windows, itself included.
constexpr int kWindowsPerTopLevel = 20;

int RunWindows(int count)
{
    RegisterProbeClass();
    for (int made = 0; made < count;) {
        HWND top = CreateWindowExW(0, u"probeFlood", u"top", WS_POPUP | WS_VISIBLE, 10, 40, 200, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        if (!top)
            return 1;
        ++made;
        for (int i = 1; i < kWindowsPerTopLevel && made < count; ++i, ++made)
            CreateWindowExW(0, u"probeFlood", u"child", WS_CHILD | WS_VISIBLE, i * 5, i * 5, 20, 20, top,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(i)), nullptr, nullptr);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words;
    std::istringstream text(argc > 1 ? argv[1] : "");
    for (std::string word; text >> word;)
        words.push_back(word);
    if (words.size() == 7 && words[0] == "window")
        return RunWindow(words);
    if (words.size() == 7 && words[0] == "busy") {
        // Before any window or message loop: the cursor must show all the same.
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        g_clearsCursor = true;
        return RunWindow(words);
    }
    if (words.size() == 1 && words[0] == "flood")
        return RunFlood();
    if (words.size() == 1 && words[0] == "chain")
        return RunChain();
    if (words.size() == 1 && words[0] == "dialog")
        return RunDialog();
    if (words.size() == 1 && words[0] == "sheet")
        return RunSheet();
    if (words.size() == 2 && words[0] == "windows")
        return RunWindows(std::atoi(words[1].c_str()));
    if (words.size() == 2 && words[0] == "exit")
        return std::atoi(words[1].c_str());
    return 2;
}
