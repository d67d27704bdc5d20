// cedevd: the device server of one emulated device.
#include "server/device_server.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

cedev::DeviceServer* g_server = nullptr;

void OnSignal(int)
{
    if (g_server)
        g_server->Stop();
}

void Usage()
{
    std::fprintf(stderr, "usage: cedevd --device DIR --screen WxH [--headless]\n");
}

bool ParseScreen(const char* text, cedev::ServerOptions& options)
{
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096)
        return false;
    options.screenWidth = width;
    options.screenHeight = height;
    return true;
}

bool ParseArguments(int argc, char** argv, cedev::ServerOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device" && i + 1 < argc) {
            options.device = argv[++i];
        } else if (arg == "--screen" && i + 1 < argc) {
            if (!ParseScreen(argv[++i], options))
                return false;
        } else if (arg != "--headless") {
            // Headless is the only front end this executable has; the viewer
            // attaches as a client of its own.
            return false;
        }
    }
    return !options.device.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    cedev::ServerOptions options;
    if (!ParseArguments(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (const char* time = std::getenv(cedev::kShellTimeEnv); time && *time) {
        if (!cedev::ShellClock::IsValidText(time)) {
            std::fprintf(stderr, "cedevd: %s must be a time HH:MM\n", cedev::kShellTimeEnv);
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    try {
        cedev::DeviceServer server(options);
        g_server = &server;
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
        // Whoever started the server learns here that programs may connect.
        std::printf("ready\n");
        std::fflush(stdout);
        // The rest of the server's output, and that of the programs it
        // starts, joins its log: whoever read "ready" may stop reading.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        server.Run();
        g_server = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cedevd: %s\n", error.what());
        return 1;
    }
    return 0;
}
