// Starting, stopping and preparing a device; attaching its viewer.
#include "cli/commands.h"
#include "cli/installer.h"
#include "socket/device_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace cedev::cli {

namespace {

constexpr const char* kLogName = "cedevd.log";

struct StartOptions {
    bool window = false;
    std::string screen = "240x320";
};

bool DisplayPresent()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool ParseStart(const Args& args, StartOptions& options, std::string& problem)
{
    options.window = DisplayPresent();
    for (size_t i = 0; i < args.size(); ++i) {
        int width = 0, height = 0;
        char tail = 0;
        if (args[i] == "--window") {
            options.window = true;
        } else if (args[i] == "--headless") {
            options.window = false;
        } else if (args[i] == "--screen" && i + 1 < args.size() &&
                   std::sscanf(args[i + 1].c_str(), "%dx%d%c", &width, &height, &tail) == 2 && width >= 16 &&
                   height >= 16 && width <= 4096 && height <= 4096) {
            options.screen = args[++i];
        } else {
            problem = "unexpected '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

std::filesystem::path Sibling(const char* name)
{
    return OwnDirectory() / name;
}

std::string ServerPath()
{
    return Sibling("cedevd").string();
}

// The server in a session of its own, its log in the device directory; the
// answer is the read end of its standard output, where it says "ready".
int SpawnServer(const std::filesystem::path& device, const std::string& screen, pid_t& pid)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    const std::string server = ServerPath();
    const std::string log = (device / kLogName).string();
    pid = fork();
    if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDONLY);
        int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        execl(server.c_str(), server.c_str(), "--device", device.c_str(), "--screen", screen.c_str(), "--headless",
              static_cast<char*>(nullptr));
        std::perror(server.c_str());
        _exit(127);
    }
    close(out[1]);
    return out[0];
}

std::string LastLogLine(const std::filesystem::path& device)
{
    std::ifstream log(device / kLogName);
    std::string line, last;
    while (std::getline(log, line))
        if (!line.empty())
            last = line;
    return last;
}

bool WaitReady(int fd)
{
    std::string text;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n')
            return text == "ready";
        text += c;
    }
    return false;
}

bool SpawnViewer(const std::filesystem::path& device)
{
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const auto self = std::filesystem::read_symlink("/proc/self/exe");
        execl(self.c_str(), self.c_str(), "view", "--device", device.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid > 0;
}

// A process that is not ours ends: its pidfd becomes readable.
void WaitProcessGone(int pid)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return;
    pollfd entry{fd, POLLIN, 0};
    while (poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
    close(fd);
}

}  // namespace

DeviceState ProbeDevice(const std::filesystem::path& device, bool quiet)
{
    DeviceSocket socket;
    if (!socket.Connect(device))
        return DeviceState::NotRunning;
    auto hello = socket.Greet();
    if (!hello)
        return DeviceState::NotRunning;
    if (hello->accepted)
        return DeviceState::Running;
    if (!quiet)
        std::fprintf(stderr,
                     "cedev: the device at %s runs a server of protocol version %u and this cedev speaks version %u; "
                     "stop it with the cedev of its own build\n",
                     device.c_str(), hello->serverVersion, kProtocolVersion);
    return DeviceState::OtherVersion;
}

int Start(Context& context, const Args& args)
{
    StartOptions options;
    std::string problem;
    if (!ParseStart(args, options, problem))
        return UsageError("start", problem);
    switch (ProbeDevice(context.device, false)) {
    case DeviceState::Running:
        std::printf("a device already runs at %s\n", context.device.c_str());
        return kSuccess;
    case DeviceState::OtherVersion:
        return kFailure;
    case DeviceState::NotRunning:
        break;
    }
    if (!InstallDevice(context.device, problem)) {
        std::fprintf(stderr, "cedev: %s\n", problem.c_str());
        return kFailure;
    }
    pid_t pid = 0;
    const int ready = SpawnServer(context.device, options.screen, pid);
    const bool started = ready >= 0 && WaitReady(ready);
    if (ready >= 0)
        close(ready);
    if (!started) {
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "cedev: the device did not start: %s\n", LastLogLine(context.device).c_str());
        return kFailure;
    }
    std::printf("device ready at %s (%s, pid %d)\n", context.device.c_str(), options.screen.c_str(), pid);
    if (options.window && !SpawnViewer(context.device))
        std::fprintf(stderr, "cedev: the viewer did not start\n");
    return kSuccess;
}

int Stop(Context& context, const Args& args)
{
    if (!args.empty())
        return UsageError("stop", "unexpected '" + args[0] + "'");
    if (!DeviceRuns(context))
        return kFailure;
    DeviceSocket socket;
    if (!socket.Connect(context.device) || !socket.Greet() ||
        !socket.Call<ShutdownReply>(Shutdown{})) {
        std::fprintf(stderr, "cedev: the device at %s did not answer\n", context.device.c_str());
        return kFailure;
    }
    const int server = socket.ServerPid();
    socket.WaitClosed();
    if (server > 0)
        WaitProcessGone(server);
    std::printf("device stopped\n");
    return kSuccess;
}

int Init(Context& context, const Args& args)
{
    if (!args.empty())
        return UsageError("init", "unexpected '" + args[0] + "'");
    std::string error;
    int count = 0;
    if (!InstallDevice(context.device, error, &count)) {
        std::fprintf(stderr, "cedev: %s\n", error.c_str());
        return kFailure;
    }
    std::printf("%d files installed in %s\n", count, (context.device / "fs").c_str());
    return kSuccess;
}

int View(Context& context, const Args& args)
{
    if (!DeviceRuns(context))
        return kFailure;
    const auto viewer = Sibling("cedev-view");
    std::vector<std::string> argv{viewer.string(), "--device", context.device.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    std::fprintf(stderr, "cedev: cannot run the viewer %s\n", viewer.c_str());
    return kFailure;
}

}  // namespace cedev::cli
