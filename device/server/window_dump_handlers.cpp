// The device server's part of the window dump: it asks every process that has
// a top-level window to describe its windows, waits a bounded time for the
// answers, and composes them in its own z-order.
#include "server/device_server.h"

#include <ce/errors.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstring>

namespace cedev {

bool DeviceServer::DumpWindows(ClientConnection& client, uint32_t serial, const cedev::DumpWindows&)
{
    std::set<ClientId> asked;
    for (const ServerWindow* window : windows_.Order())
        if (clients_.contains(window->owner))
            asked.insert(window->owner);
    if (asked.empty()) {
        FinishDump(PendingDump{0, client.Id(), serial, {}, {}});
        return true;
    }
    const PendingDump& dump = dumps_.Begin(client.Id(), serial, asked);
    for (const auto& [id, answer] : dump.answers)
        // A process that cannot be handed the file is one that will not
        // answer: its time runs out as a stopped process's does.
        clients_[id]->Send(WindowDumpQueryEvent{dump.queryId}, 0, {answer.file->Fd()});
    ArmDumpTimer();
    return true;
}

bool DeviceServer::WindowDumpReport(ClientConnection& client, uint32_t, const cedev::WindowDumpReport& request)
{
    if (auto done = dumps_.Report(client.Id(), request.queryId, request.bytes)) {
        FinishDump(*done);
        ArmDumpTimer();
    }
    return true;
}

void DeviceServer::FinishDump(const PendingDump& dump)
{
    auto requester = clients_.find(dump.requester);
    if (requester == clients_.end())
        return;
    const std::string text = ComposeWindowDump(windows_, dump, compositor_.Width(), compositor_.Height(),
                                               [this](ClientId id) {
                                                   auto it = clients_.find(id);
                                                   return it == clients_.end() ? 0 : it->second->pid;
                                               });
    DumpWindowsReply reply{};
    try {
        SharedMemory file(text.size(), "cedev-window-dump");
        std::memcpy(file.Data(), text.data(), text.size());
        reply.bytes = text.size();
        if (requester->second->Send(reply, dump.serial, {file.Fd()}))
            return;
    } catch (const std::system_error&) {
    }
    reply = DumpWindowsReply{static_cast<uint32_t>(ERROR_NOT_ENOUGH_MEMORY), 0, 0};
    requester->second->Send(reply, dump.serial);
}

void DeviceServer::ExpireDumps()
{
    uint64_t expirations = 0;
    [[maybe_unused]] ssize_t n = read(dumpTimerFd_, &expirations, sizeof(expirations));
    for (const PendingDump& dump : dumps_.TakeExpired(WindowDumps::Clock::now()))
        FinishDump(dump);
    ArmDumpTimer();
}

// Wakes the loop at the earliest deadline of a dump that still waits; a
// timer left armed for a dump that finished early only wakes the loop once.
void DeviceServer::ArmDumpTimer()
{
    auto deadline = dumps_.EarliestDeadline();
    if (!deadline)
        return;
    const auto wait = *deadline - WindowDumps::Clock::now();
    const auto ns = std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count());
    itimerspec spec{};
    spec.it_value.tv_sec = ns / 1000000000;
    spec.it_value.tv_nsec = ns % 1000000000;
    timerfd_settime(dumpTimerFd_, 0, &spec, nullptr);
}

}  // namespace cedev
