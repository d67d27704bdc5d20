// The processes of the device: the programs the server started (it ends them
// and learns their exit codes) and the processes that connected on their own.
#pragma once

#include "server/window_stack.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cedev {

struct DeviceProcess {
    int pid = 0;
    int parentPid = 0;         // the device process that started it, or 0
    std::u16string exeFile;    // "vantoro.exe"
    ClientId client = 0;       // its connection once it said hello
    int pidfd = -1;            // for a started program: readable when it ends
    bool started = false;      // started by the server, which reaps it
    std::vector<ClientId> watchers;
};

class ProcessTable {
public:
    explicit ProcessTable(std::filesystem::path device);
    // Kills every program the server started.
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    // Starts the program at `devicePath` (names as on disk); answers 0 and the
    // new process, or an ERROR_* code.
    uint32_t Start(const std::u16string& devicePath, const std::u16string& parameters, int parentPid,
                   DeviceProcess*& process);

    DeviceProcess* Find(int pid);
    DeviceProcess* OfClient(ClientId client);
    const DeviceProcess* At(size_t index) const;
    std::optional<uint32_t> ExitCodeOf(int pid) const;
    // A started program that has not said hello yet.
    bool AnyUnconnected() const;

    // A client said hello from `pid`: a started program takes its connection,
    // any other process joins the table.
    void Joined(ClientId client, int pid, const std::u16string& imageName);
    // Its connection closed: a process that joined on its own leaves.
    void Left(ClientId client);
    // Reaps a started program whose pidfd became readable; answers the
    // watchers to tell, or nothing while it still runs.
    std::optional<std::vector<ClientId>> Reap(int pid);
    // Kills the process and records `exitCode`; answers the watchers to tell.
    std::vector<ClientId> Kill(int pid, uint32_t exitCode);
    void EndAll();

private:
    std::vector<ClientId> Ended(int pid, uint32_t exitCode);
    std::optional<std::filesystem::path> ProgramFile(const std::u16string& devicePath) const;

    std::filesystem::path device_;
    // The installed platform library the programs run on; empty in a build tree.
    std::string library_;
    std::map<int, DeviceProcess> processes_;
    std::map<int, uint32_t> exitCodes_;  // ended processes, the most recent kMaxEnded
};

// The Linux process on the other end of a local socket, or 0.
int PeerPid(int socketFd);

}  // namespace cedev
