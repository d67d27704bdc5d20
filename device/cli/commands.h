// The commands of cedev: one function per command, all with one shape.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cedev::cli {

// Exit statuses of every command.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

struct Context {
    std::filesystem::path device;  // the device directory
    bool inScript = false;         // run by `script`, over its connection
};

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;    // the arguments, after the command's name
    const char* summary;  // one line
    int (*run)(Context& context, const Args& args);
    bool inScripts;       // may be a line of a script
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);
// Prints "usage: cedev NAME USAGE" to stderr and answers kUsage.
int UsageError(const Command& command, const std::string& problem = {});
int UsageError(const char* name, const std::string& problem = {});
// Runs a command, or prints its help for --help.
int RunCommand(Context& context, const Command& command, const Args& args);
// Whether the device runs; says how to start one (or why this one cannot be
// used) when not. Commands call it once their arguments are known good.
bool DeviceRuns(const Context& context);

// Parsing helpers for the commands' arguments.
bool ParseInt(const std::string& text, long min, long max, long& value);

// device_control.cpp
int Start(Context& context, const Args& args);
int Stop(Context& context, const Args& args);
int Init(Context& context, const Args& args);
int View(Context& context, const Args& args);
// Whether a device server answers at the device; prints why not when it is
// of another version.
enum class DeviceState { NotRunning, Running, OtherVersion };
DeviceState ProbeDevice(const std::filesystem::path& device, bool quiet);

// input_commands.cpp
int Tap(Context& context, const Args& args);
int Swipe(Context& context, const Args& args);
int Key(Context& context, const Args& args);

// device_commands.cpp
int Screenshot(Context& context, const Args& args);
int Rotate(Context& context, const Args& args);
int Reg(Context& context, const Args& args);
int WaitIdle(Context& context, const Args& args);

// process_commands.cpp
int Run(Context& context, const Args& args);
int Ps(Context& context, const Args& args);
int Kill(Context& context, const Args& args);

// ui_command.cpp
int Ui(Context& context, const Args& args);

// script.cpp
int Script(Context& context, const Args& args);

}  // namespace cedev::cli
