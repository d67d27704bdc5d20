// A device program for the multi-process tests. Modes:
//   window CLASS X Y W H COLOUR  a shown window named "Probe CLASS", filled with
//                                an RGB 565 colour; prints "posted W L" for a
//                                posted WM_USER + 1 and ends; answers WM_USER + 2
//                                with wParam * 2; for WM_USER + 3 prints "hung"
//                                and never answers
//   event NAME                   prints "new" or "exists" for a named event
//                                and holds it until killed
//   messages                     a window "Probe probeMessages" (as `window`)
//                                holding a sorted list box with strings, an
//                                owner-drawn one without and a drop-down list
//                                combo box, and a multi-line edit holding
//                                "first line\r\nsecond" with "line" selected
//                                (prints "lists A B C E", their handles); prints "settext TEXT" for each
//                                WM_SETTEXT, "copydata DATA BYTES TEXT" for
//                                WM_COPYDATA (answering TRUE), and
//                                "numbers W L" (hex) for WM_USER + 4
// Each prints "ready" once it is set up.
#include "user/window_pixels.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Narrow(LPCWSTR text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1) {
        std::printf("posted %lu %ld\n", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
        std::fflush(stdout);
        std::exit(0);
    }
    if (message == WM_USER + 2)
        return static_cast<LRESULT>(wParam * 2);
    if (message == WM_SETTEXT)
        Print("settext " + Narrow(reinterpret_cast<LPCWSTR>(lParam)));
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Print("copydata " + std::to_string(copy->dwData) + " " + std::to_string(copy->cbData) + " " +
              std::string(static_cast<const char*>(copy->lpData), copy->lpData ? copy->cbData : 0));
        return TRUE;
    }
    if (message == WM_USER + 4) {
        char line[64];
        std::snprintf(line, sizeof line, "numbers %llx %llx", static_cast<unsigned long long>(wParam),
                      static_cast<unsigned long long>(lParam));
        Print(line);
        return 1;
    }
    if (message == WM_USER + 3) {
        std::printf("hung\n");
        std::fflush(stdout);
        HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WaitForSingleObject(never, INFINITE);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

int RunWindow(char** argv)
{
    std::string name = argv[2];
    std::u16string className(name.begin(), name.end());
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);
    const std::u16string title = u"Probe " + className;
    HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_POPUP | WS_VISIBLE, std::atoi(argv[3]),
                                  std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), nullptr, nullptr,
                                  nullptr, nullptr);
    auto pixels = ce::GetWindowPixels(window);
    if (!pixels)
        return 1;
    auto* bits = static_cast<uint16_t*>(pixels->buffer.bits);
    std::fill_n(bits, pixels->buffer.width * pixels->buffer.height, static_cast<uint16_t>(std::strtoul(argv[7], nullptr, 0)));
    pixels->onDamage({0, 0, pixels->buffer.width, pixels->buffer.height});
    CeWaitIdle();
    Ready();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

int RunMessages()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = u"probeMessages";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, u"Probe probeMessages", WS_POPUP | WS_VISIBLE, 0, 30, 120,
                                  120, nullptr, nullptr, nullptr, nullptr);
    const auto control = [window](LPCWSTR className, DWORD style, int y) {
        return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, 0, y, 120, 40, window, nullptr,
                               nullptr, nullptr);
    };
    const HWND lists[] = {control(WC_LISTBOX, LBS_SORT | LBS_HASSTRINGS, 0),
                          control(WC_LISTBOX, LBS_OWNERDRAWFIXED, 40),
                          control(WC_COMBOBOX, CBS_DROPDOWNLIST, 80),
                          control(WC_EDIT, ES_MULTILINE, 120)};
    SetWindowTextW(lists[3], u"first line\r\nsecond");
    SendMessageW(lists[3], EM_SETSEL, 6, 10);
    std::string line = "lists";
    for (HWND list : lists) {
        char handle[24];
        const auto value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(list));
        std::snprintf(handle, sizeof handle, " %llx", value);
        line += handle;
    }
    Print(line);
    CeWaitIdle();
    Ready();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

int RunEvent(char** argv)
{
    std::string name = argv[2];
    std::u16string objectName(name.begin(), name.end());
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, objectName.c_str());
    std::printf("%s\n", GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "new");
    Ready();
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(never, INFINITE);
    CloseHandle(event);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::strcmp(argv[1], "window") == 0)
        return RunWindow(argv);
    if (argc == 3 && std::strcmp(argv[1], "event") == 0)
        return RunEvent(argv);
    if (argc == 2 && std::strcmp(argv[1], "messages") == 0)
        return RunMessages();
    std::fprintf(stderr, "usage: wm_probe window CLASS X Y W H COLOUR | event NAME | messages\n");
    return 2;
}
