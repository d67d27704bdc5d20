// The table of cedev's commands and what every command shares: --help, the
// usage line and the refusal when no device runs.
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace cedev::cli {

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"start", "[--window | --headless] [--screen WxH]", "start the device (and its viewer when a display is present)", Start, false},
        {"stop", "", "end every program on the device and the device itself", Stop, false},
        {"init", "", "create the device directory or refresh the programs installed in it", Init, false},
        {"view", "[--scale N]", "show a running device in a window", View, false},
        {"tap", "X Y", "touch the screen with the pen and lift it", Tap, true},
        {"swipe", "X1 Y1 X2 Y2 [MS]", "draw the pen across the screen in MS milliseconds (300)", Swipe, true},
        {"key", "NAME [--hold MS]", "press a key: up down left right enter escape action softleft softright or a VK number", Key, true},
        {"screenshot", "FILE.png | -", "write the screen as PNG (- for standard output)", Screenshot, true},
        {"run", "DEVICE-PATH [PARAMETERS...] [--wait]", "start a device program; --wait prints its exit code", Run, true},
        {"ps", "", "list the device's processes", Ps, true},
        {"kill", "PID", "end a process of the device", Kill, true},
        {"rotate", "[0|90|180|270]", "turn the screen, or print its orientation", Rotate, true},
        {"reg", "import FILE | export [--regedit4] [KEY] FILE",
         "import a .reg file (REGEDIT4 or 5.00, UTF-16 or 8-bit); export writes 5.00 in UTF-16, --regedit4 the old "
         "8-bit form",
         Reg, true},
        {"ui", "[--json]",
         "list every window of the device, top-level windows from the top, each followed by its children; --json "
         "gives each window's state as JSON",
         Ui, true},
        {"wait-idle", "[--timeout MS]", "wait until every program is idle and the screen composed (10000 ms)", WaitIdle, true},
        {"script", "FILE | -", "run commands, one a line, stopping at the first failure", Script, false},
    };
    return commands;
}

const Command* FindCommand(const std::string& name)
{
    for (const Command& command : Commands())
        if (name == command.name)
            return &command;
    return nullptr;
}

int UsageError(const Command& command, const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "cedev %s: %s\n", command.name, problem.c_str());
    std::fprintf(stderr, "usage: cedev %s %s\n", command.name, command.usage);
    return kUsage;
}

int UsageError(const char* name, const std::string& problem)
{
    const Command* command = FindCommand(name);
    return command ? UsageError(*command, problem) : kUsage;
}

bool ParseInt(const std::string& text, long min, long max, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0' && value >= min && value <= max;
}

int RunCommand(Context& context, const Command& command, const Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: cedev %s %s\n  %s\n", command.name, command.usage, command.summary);
            return kSuccess;
        }
    }
    return command.run(context, args);
}

bool DeviceRuns(const Context& context)
{
    // A script's lines share the one connection made by its first command.
    if (context.inScript)
        return true;
    switch (ProbeDevice(context.device, false)) {
    case DeviceState::Running:
        return true;
    case DeviceState::NotRunning:
        std::fprintf(stderr, "cedev: no device runs at %s; start one with: cedev start --device %s\n",
                     context.device.c_str(), context.device.c_str());
        return false;
    case DeviceState::OtherVersion:
        return false;
    }
    return false;
}

}  // namespace cedev::cli
