// The dumps of every window of the device that tools asked for: which
// processes each still waits for, the memfd each process writes its answer
// into, and the composition of the answers in the server's z-order.
#pragma once

#include "server/window_stack.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cedev {

// A memfd of the server's that a process writes its answer into.
class DumpFile {
public:
    // Throws std::system_error when the kernel refuses.
    DumpFile();
    ~DumpFile();
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    int Fd() const { return fd_; }
    // The first `bytes` bytes; nothing when the file is shorter or `bytes`
    // is beyond kMaxWindowDumpBytes.
    std::optional<std::string> Read(uint64_t bytes) const;

private:
    int fd_ = -1;
};

struct PendingDump {
    using Clock = std::chrono::steady_clock;
    struct Answer {
        std::unique_ptr<DumpFile> file;
        std::optional<std::string> text;  // the process's JSON array, once it answered
        bool answered = false;
    };

    uint64_t queryId = 0;
    ClientId requester = 0;
    uint32_t serial = 0;
    Clock::time_point deadline;
    std::map<ClientId, Answer> answers;

    bool Complete() const;
};

class WindowDumps {
public:
    using Clock = PendingDump::Clock;

    // A dump that asks `asked`, each with a file of its own; throws
    // std::system_error when the kernel gives no memfd.
    PendingDump& Begin(ClientId requester, uint32_t serial, const std::set<ClientId>& asked);
    // Takes a process's answer; the dump once it has every answer.
    std::optional<PendingDump> Report(ClientId client, uint64_t queryId, uint64_t bytes);
    // A process that went answers nothing more, and a tool that went wants
    // nothing more: the dumps that this completes.
    std::vector<PendingDump> Forget(ClientId client);
    // The dumps whose time ran out.
    std::vector<PendingDump> TakeExpired(Clock::time_point now);
    std::optional<Clock::time_point> EarliestDeadline() const;

private:
    std::vector<PendingDump> TakeIf(const std::function<bool(const PendingDump&)>& done);

    std::list<PendingDump> pending_;
    uint64_t nextQuery_ = 1;
};

// The dump's JSON text: the top-level windows of `windows` in z-order from
// the top, each as its owner described it, or as the server knows it when the
// owner did not describe it. `pidOf` gives a client's process id.
std::string ComposeWindowDump(const WindowStack& windows, const PendingDump& dump, int screenWidth, int screenHeight,
                              const std::function<int(ClientId)>& pidOf);

}  // namespace cedev
