// notes.exe: a small sample program for the programs page. One window over
// the desktop that keeps the characters typed into it; Escape ends it.
#include <ce/ce.h>

#include <string>

namespace {

// The class name shared by RegisterClassW and CreateWindowExW.
constexpr const WCHAR* kNotesClass = u"SampleNotes";
constexpr COLORREF kPaperColour = RGB(255, 250, 220);
constexpr COLORREF kHeadingColour = RGB(120, 90, 20);

// A hint that the first keystroke replaces, as g_touched records.
std::u16string g_text = u"Type a note.";
bool g_touched = false;

void Paint(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // A brush per paint, deleted once the fill is done.
    HBRUSH paper = CreateSolidBrush(kPaperColour);
    FillRect(dc, &client, paper);
    DeleteObject(paper);
    // Transparent so both texts draw over the paper colour.
    SetBkMode(dc, TRANSPARENT);
    // The heading fills a band from 6 to 30 and the body starts at 34, both with 8-pixel margins.
    RECT heading = {8, 6, client.right - 8, 30};
    SetTextColor(dc, kHeadingColour);
    DrawTextW(dc, u"Notes", -1, &heading, DT_LEFT | DT_SINGLELINE);
    RECT body = {8, 34, client.right - 8, client.bottom - 8};
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, g_text.c_str(), -1, &body, DT_LEFT | DT_WORDBREAK);
    EndPaint(window, &paint);
}

void Type(HWND window, WCHAR c)
{
    // Any first character clears the hint, even a backspace.
    if (!g_touched) {
        g_text.clear();
        g_touched = true;
    }
    if (c == u'\b') {
        if (!g_text.empty())
            g_text.pop_back();
    } else if (c == u'\r') {
        g_text.push_back(u'\n');
    } else if (c >= u' ') {
        g_text.push_back(c);
    }
    // Redraws the whole window with its background erased.
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK NotesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_CHAR:
        Type(window, static_cast<WCHAR>(wParam));
        return 0;
    case WM_KEYDOWN:
        // Destroying the window leads to WM_DESTROY, whose quit message ends the loop in main.
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = NotesProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kNotesClass;
    RegisterClassW(&windowClass);

    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    // The window takes the visible desktop, the area the input panel leaves free.
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    const RECT& desk = sip.rcVisibleDesktop;
    HWND window = CreateWindowExW(0, kNotesClass, u"Notes", WS_VISIBLE, desk.left, desk.top, desk.right - desk.left,
                                  desk.bottom - desk.top, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    MSG msg{};
    // GetMessageW returns 0 on the quit message posted by WM_DESTROY, which ends the program.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
