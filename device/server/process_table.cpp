#include "server/process_table.h"

#include <ce/crt.h>
#include <ce/errors.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ce/cedev.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace cedev {

namespace {

// How many ended processes keep their exit code for GetExitCodeProcess.
constexpr size_t kMaxEnded = 256;

int OpenPidFd(int pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

uint32_t ExitCodeOfStatus(int status)
{
    if (WIFEXITED(status))
        return static_cast<uint32_t>(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? 128u + static_cast<uint32_t>(WTERMSIG(status)) : 0u;
}

// The platform library of an installed server, which every program and
// module of its devices runs on: the files of a device are copies, so they
// cannot carry where the library is. Empty in a build tree, whose programs
// name their library themselves.
std::string InstalledLibraryFolder()
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / CEDEVD_INSTALLED_LIBDIR;
    return std::filesystem::exists(folder / "libce.so", error) ? folder.lexically_normal().string() : std::string();
}

// The server's environment with the device's two variables set for the
// program, and the installed platform library `library` (if any) ahead of
// any other.
std::vector<std::string> ProgramEnvironment(const std::filesystem::path& device, const std::u16string& devicePath,
                                            const std::string& library)
{
    std::vector<std::string> env;
    const std::string deviceVar = CEDEV_DEVICE_ENV "=";
    const std::string programVar = CEDEV_PROGRAM_ENV "=";
    const std::string libraryVar = "LD_LIBRARY_PATH=";
    bool libraryPathSet = false;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!library.empty() && entry.starts_with(libraryVar)) {
            entry.insert(libraryVar.size(), library + ":");
            libraryPathSet = true;
        }
        if (!entry.starts_with(deviceVar) && !entry.starts_with(programVar))
            env.push_back(std::move(entry));
    }
    if (!library.empty() && !libraryPathSet)
        env.push_back(libraryVar + library);
    env.push_back(deviceVar + std::filesystem::absolute(device).string());
    env.push_back(programVar + ce::ToUtf8(devicePath));
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::u16string FileNameOf(const std::u16string& devicePath)
{
    const size_t slash = devicePath.find_last_of(u"\\/");
    return slash == std::u16string::npos ? devicePath : devicePath.substr(slash + 1);
}

}  // namespace

int PeerPid(int socketFd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    return credentials.pid;
}

ProcessTable::ProcessTable(std::filesystem::path device)
    : device_(std::move(device)), library_(InstalledLibraryFolder())
{
}

ProcessTable::~ProcessTable()
{
    EndAll();
}

// Only files below fs/ are programs of the device; ".." and links that lead
// out of it are refused.
std::optional<std::filesystem::path> ProcessTable::ProgramFile(const std::u16string& devicePath) const
{
    std::filesystem::path file = device_ / "fs";
    std::u16string part;
    for (size_t i = 0; i <= devicePath.size(); ++i) {
        if (i < devicePath.size() && devicePath[i] != u'\\' && devicePath[i] != u'/') {
            part += devicePath[i];
            continue;
        }
        if (part == u".." || part == u".")
            return std::nullopt;
        if (!part.empty())
            file /= ce::ToUtf8(part);
        part.clear();
    }
    std::error_code error;
    const auto root = std::filesystem::canonical(device_ / "fs", error);
    const auto real = std::filesystem::canonical(file, error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return std::nullopt;
    const auto relative = real.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return real;
}

uint32_t ProcessTable::Start(const std::u16string& devicePath, const std::u16string& parameters, int parentPid,
                             DeviceProcess*& process)
{
    auto file = ProgramFile(devicePath);
    if (!file)
        return ERROR_FILE_NOT_FOUND;
    if (access(file->c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    std::vector<std::string> args{file->string()};
    if (!parameters.empty())
        args.push_back(ce::ToUtf8(parameters));
    std::vector<std::string> env = ProgramEnvironment(device_, devicePath, library_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, file->c_str(), &actions, nullptr, Pointers(args).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return ERROR_ACCESS_DENIED;
    DeviceProcess& entry = processes_[pid];
    entry.pid = pid;
    entry.parentPid = parentPid;
    entry.exeFile = FileNameOf(devicePath);
    entry.started = true;
    entry.pidfd = OpenPidFd(pid);
    process = &entry;
    return 0;
}

DeviceProcess* ProcessTable::Find(int pid)
{
    auto it = processes_.find(pid);
    return it == processes_.end() ? nullptr : &it->second;
}

DeviceProcess* ProcessTable::OfClient(ClientId client)
{
    for (auto& [pid, process] : processes_)
        if (process.client == client)
            return &process;
    return nullptr;
}

const DeviceProcess* ProcessTable::At(size_t index) const
{
    if (index >= processes_.size())
        return nullptr;
    return &std::next(processes_.begin(), static_cast<ptrdiff_t>(index))->second;
}

std::optional<uint32_t> ProcessTable::ExitCodeOf(int pid) const
{
    auto it = exitCodes_.find(pid);
    return it == exitCodes_.end() ? std::nullopt : std::optional(it->second);
}

bool ProcessTable::AnyUnconnected() const
{
    return std::any_of(processes_.begin(), processes_.end(),
                       [](const auto& entry) { return entry.second.client == 0; });
}

void ProcessTable::Joined(ClientId client, int pid, const std::u16string& imageName)
{
    DeviceProcess& entry = processes_[pid];
    if (entry.client != 0 || !entry.started) {
        // A second connection of one process, or a process of its own: the
        // first connection stands for it.
        if (entry.client != 0)
            return;
        entry.pid = pid;
        entry.exeFile = imageName;
    }
    entry.client = client;
}

void ProcessTable::Left(ClientId client)
{
    for (auto it = processes_.begin(); it != processes_.end(); ++it) {
        if (it->second.client != client)
            continue;
        if (it->second.started)
            it->second.client = 0;
        else
            processes_.erase(it);
        return;
    }
}

std::vector<ClientId> ProcessTable::Ended(int pid, uint32_t exitCode)
{
    auto it = processes_.find(pid);
    if (it == processes_.end())
        return {};
    std::vector<ClientId> watchers = std::move(it->second.watchers);
    if (it->second.pidfd >= 0)
        close(it->second.pidfd);
    processes_.erase(it);
    exitCodes_[pid] = exitCode;
    while (exitCodes_.size() > kMaxEnded)
        exitCodes_.erase(exitCodes_.begin());
    return watchers;
}

std::optional<std::vector<ClientId>> ProcessTable::Reap(int pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return std::nullopt;
    return Ended(pid, ExitCodeOfStatus(status));
}

std::vector<ClientId> ProcessTable::Kill(int pid, uint32_t exitCode)
{
    DeviceProcess* process = Find(pid);
    if (!process)
        return {};
    if (process->started) {
        syscall(SYS_pidfd_send_signal, process->pidfd, SIGKILL, nullptr, 0);
        // A killed child ends at once; reaping it here keeps its pid from
        // being reused while the table still names it.
        waitpid(pid, nullptr, 0);
    } else {
        kill(pid, SIGKILL);
    }
    return Ended(pid, exitCode);
}

void ProcessTable::EndAll()
{
    std::vector<int> started;
    for (const auto& [pid, process] : processes_)
        if (process.started)
            started.push_back(pid);
    for (int pid : started)
        Kill(pid, 0);
}

}  // namespace cedev
