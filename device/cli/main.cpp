// cedev: drives an emulated device from the command line, in the manner of
// adb. Every command takes --help; --device DIR (or CEDEV_DEVICE) chooses the
// device directory.
#include "cli/commands.h"

#include <ce/cedev.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cedev::cli {

namespace {

std::filesystem::path DefaultDevice()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "cedev" / "default";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "cedev" / "default";
}

void PrintHelp(FILE* out)
{
    std::fprintf(out, "usage: cedev [--device DIR] COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& command : Commands())
        std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
    std::fprintf(out, "\nThe device directory is --device DIR, else $%s, else %s.\n"
                "Coordinates are pixels of the screen as it stands after rotation.\n"
                "Exit status: 0 success, 1 failure, 2 wrong arguments. cedev COMMAND --help tells more.\n",
                CEDEV_DEVICE_ENV, DefaultDevice().c_str());
}

// Takes --device DIR out of the arguments, wherever it stands.
bool TakeDevice(Args& args, Context& context)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--device")
            continue;
        if (i + 1 >= args.size() || args[i + 1].empty())
            return false;
        context.device = args[i + 1];
        args.erase(args.begin() + static_cast<ptrdiff_t>(i), args.begin() + static_cast<ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

}  // namespace

}  // namespace cedev::cli

int main(int argc, char** argv)
{
    using namespace cedev::cli;
    Args args(argv + 1, argv + argc);
    Context context;
    const char* env = std::getenv(CEDEV_DEVICE_ENV);
    context.device = env && *env ? std::filesystem::path(env) : DefaultDevice();
    if (!TakeDevice(args, context)) {
        std::fprintf(stderr, "cedev: --device needs a directory\n");
        return kUsage;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? stderr : stdout);
        return args.empty() ? kUsage : kSuccess;
    }
    const Command* command = FindCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, "cedev: unknown command '%s'\n", args[0].c_str());
        PrintHelp(stderr);
        return kUsage;
    }
    context.device = std::filesystem::absolute(context.device);
    // Programs and the platform's own calls find the device here.
    setenv(CEDEV_DEVICE_ENV, context.device.c_str(), 1);
    return RunCommand(context, *command, Args(args.begin() + 1, args.end()));
}
