// A device program for cedev's tests, started by the device with its
// parameters as one text. Modes:
//   window CLASS X Y W H COLOUR  a shown window filled with an RGB 565 colour;
//                                a pen touch fills it with the inverse colour
//   exit CODE                    ends at once with CODE
#include "user/window_pixels.h"

#include <ce/ce.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint16_t g_colour = 0;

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
    if (message == WM_LBUTTONDOWN)
        Fill(window, static_cast<uint16_t>(~g_colour));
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

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words;
    std::istringstream text(argc > 1 ? argv[1] : "");
    for (std::string word; text >> word;)
        words.push_back(word);
    if (words.size() == 7 && words[0] == "window")
        return RunWindow(words);
    if (words.size() == 2 && words[0] == "exit")
        return std::atoi(words[1].c_str());
    return 2;
}
