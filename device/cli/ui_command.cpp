// cedev ui: every window of the device, as the device's processes describe
// them, for test scripts: JSON as the device gives it, or one window a line.
#include "cli/commands.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace cedev::cli {

namespace {

using Json = nlohmann::ordered_json;

std::string RectText(const Json& rect)
{
    if (!rect.is_array() || rect.size() != 4)
        return "-";
    return "(" + rect[0].dump() + "," + rect[1].dump() + ")-(" + rect[2].dump() + "," + rect[3].dump() + ")";
}

// The words after the rectangle: flags, then the state of a control.
std::string StateText(const Json& window)
{
    std::string text;
    for (const char* flag : {"visible", "enabled", "focused"})
        if (window.value(flag, false))
            text += std::string(" ") + flag;
    if (!window.value("responding", true))
        text += " not-responding";
    if (window.contains("checked"))
        text += " checked=" + window["checked"].dump();
    if (window.contains("items"))
        text += " items=" + window["items"].dump();
    if (window.contains("selection"))
        text += " selection=" + window["selection"].dump();
    return text;
}

void PrintTree(const Json& window, int depth)
{
    std::printf("%*s%s %s #%s %s %s pid %s%s\n", depth * 2, "", window.value("hwnd", "?").c_str(),
                window.value("class", "?").c_str(), window.value("id", Json(0)).dump().c_str(),
                window.value("text", Json("")).dump().c_str(), RectText(window.value("rect", Json())).c_str(),
                window.value("pid", Json(0)).dump().c_str(), StateText(window).c_str());
    for (const Json& child : window.value("children", Json::array()))
        PrintTree(child, depth + 1);
}

}  // namespace

int Ui(Context& context, const Args& args)
{
    bool json = false;
    for (const std::string& arg : args) {
        if (arg != "--json")
            return UsageError("ui", "unexpected '" + arg + "'");
        json = true;
    }
    if (!DeviceRuns(context))
        return kFailure;
    std::unique_ptr<char, void (*)(char*)> text(CeDumpWindows(nullptr), CeFreeWindowDump);
    if (!text) {
        std::fprintf(stderr, "cedev: the device gave no window dump (error %lu)\n",
                     static_cast<unsigned long>(GetLastError()));
        return kFailure;
    }
    if (json) {
        std::printf("%s\n", text.get());
        return kSuccess;
    }
    // A process describes its own windows: what it wrote may have any shape.
    try {
        const Json dump = Json::parse(text.get());
        for (const Json& window : dump.at("windows"))
            PrintTree(window, 0);
    } catch (const Json::exception& error) {
        std::fprintf(stderr, "cedev: the device's window dump is malformed: %s\n", error.what());
        return kFailure;
    }
    return kSuccess;
}

}  // namespace cedev::cli
