// The device server's answers about processes, the device as a whole and its
// front ends: program start and end, process snapshots, rotation, waiting for
// the whole device to be idle, shutdown and the screen's watchers.
#include "server/device_server.h"

#include <ce/crt.h>
#include <ce/errors.h>

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>

namespace cedev {

namespace {

std::u16string Field(const char16_t* field, size_t capacity)
{
    return std::u16string(field, std::find(field, field + capacity, u'\0'));
}

}  // namespace

bool DeviceServer::StartProcess(ClientConnection& client, uint32_t serial, const cedev::StartProcess& request)
{
    if (request.path[kDevicePathChars - 1] || request.parameters[kParameterChars - 1]) {
        Drop(client.Id(), "malformed program path");
        return false;
    }
    const DeviceProcess* parent = processes_.OfClient(client.Id());
    DeviceProcess* process = nullptr;
    StartProcessReply reply{};
    reply.error = processes_.Start(Field(request.path, kDevicePathChars),
                                   Field(request.parameters, kParameterChars), parent ? parent->pid : 0, process);
    if (process) {
        reply.pid = process->pid;
        WatchProcess(*process);
        Log("started " + std::to_string(process->pid) + " " + ce::ToUtf8(process->exeFile));
    }
    client.Send(reply, serial);
    return true;
}

void DeviceServer::WatchProcess(DeviceProcess& process)
{
    if (process.pidfd < 0)
        return;
    epoll_event event{EPOLLIN, {.u64 = ProcessKey(process.pid)}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, process.pidfd, &event);
}

bool DeviceServer::TerminateProcess(ClientConnection& client, uint32_t serial,
                                    const cedev::TerminateProcess& request)
{
    DeviceProcess* process = processes_.Find(request.pid);
    if (!process) {
        client.Send(TerminateProcessReply{ERROR_INVALID_PARAMETER}, serial);
        return true;
    }
    const ClientId target = process->client;
    TellWatchers(request.pid, request.exitCode, processes_.Kill(request.pid, request.exitCode));
    client.Send(TerminateProcessReply{0}, serial);
    // Its windows and names go at once, not when the socket's end is seen.
    if (target == client.Id())
        client.closeAfterFlush = true;
    else if (auto it = clients_.find(target); target && it != clients_.end())
        Forget(*it->second);
    return true;
}

void DeviceServer::TellWatchers(int pid, uint32_t exitCode, const std::vector<ClientId>& watchers)
{
    for (ClientId id : watchers)
        if (auto it = clients_.find(id); it != clients_.end())
            it->second->Send(ProcessExitEvent{pid, exitCode});
}

bool DeviceServer::ProcessAt(ClientConnection& client, uint32_t serial, const cedev::ProcessAt& request)
{
    ProcessAtReply reply{};
    if (const DeviceProcess* process = processes_.At(request.index)) {
        reply.found = 1;
        reply.pid = process->pid;
        reply.parentPid = process->parentPid;
        process->exeFile.copy(reply.exeFile, kImageNameChars - 1);
    }
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::ProcessStatus(ClientConnection& client, uint32_t serial, const cedev::ProcessStatus& request)
{
    ProcessStatusReply reply{};
    if (DeviceProcess* process = processes_.Find(request.pid)) {
        reply.running = 1;
        if (request.watch && std::find(process->watchers.begin(), process->watchers.end(), client.Id()) ==
                                 process->watchers.end())
            process->watchers.push_back(client.Id());
    } else if (auto code = processes_.ExitCodeOf(request.pid)) {
        reply.exitCode = *code;
    } else {
        reply.error = ERROR_INVALID_PARAMETER;
    }
    client.Send(reply, serial);
    return true;
}

bool DeviceServer::Orientation(ClientConnection& client, uint32_t serial, const cedev::Orientation& request)
{
    OrientationReply reply{};
    if (request.set && request.degrees % 90 == 0 && request.degrees < 360)
        Rotate(request.degrees);
    else if (request.set)
        reply.error = ERROR_INVALID_PARAMETER;
    reply.degrees = degrees_;
    reply.screenWidth = compositor_.Width();
    reply.screenHeight = compositor_.Height();
    reply.taskbarHeight = TaskbarHeight(reply.screenWidth, reply.screenHeight);
    client.Send(reply, serial);
    return true;
}

void DeviceServer::Rotate(uint32_t degrees)
{
    if (degrees == degrees_)
        return;
    int width = compositor_.Width();
    int height = compositor_.Height();
    if ((degrees / 90) % 2 != (degrees_ / 90) % 2)
        std::swap(width, height);
    degrees_ = degrees;
    const int taskbar = TaskbarHeight(width, height);
    compositor_.Rotate(width, height);
    Log("rotated to " + std::to_string(degrees) + ": " + std::to_string(width) + "x" + std::to_string(height));
    for (auto& [id, other] : clients_)
        if (other->greeted)
            other->Send(RotationEvent{degrees, width, height, taskbar});
    Recompose({0, 0, width, height});
}

bool DeviceServer::Shutdown(ClientConnection& client, uint32_t serial, const cedev::Shutdown&)
{
    Log("shutting down");
    processes_.EndAll();
    client.Send(ShutdownReply{}, serial);
    Stop();
    return true;
}

// A watcher is a front end, not a program of the device: it leaves the
// process table and is not asked whether it is idle.
bool DeviceServer::WatchScreen(ClientConnection& client, uint32_t serial, const cedev::WatchScreen&)
{
    screenWatchers_.insert(client.Id());
    processes_.Left(client.Id());
    if (idle_.Forget(client.Id()))
        EndIdleRound();
    client.Send(WatchScreenReply{degrees_, compositor_.Width(), compositor_.Height()}, serial);
    return true;
}

void DeviceServer::TellScreenWatchers(const Rect& area)
{
    Rect visible;
    if (!Intersect(area, {0, 0, compositor_.Width(), compositor_.Height()}, visible))
        return;
    for (ClientId id : screenWatchers_)
        if (auto it = clients_.find(id); it != clients_.end())
            it->second->Send(ScreenDamageEvent{visible});
}

void DeviceServer::ForgetProcessOf(ClientId id)
{
    processes_.Left(id);
    screenWatchers_.erase(id);
    if (idle_.Forget(id))
        EndIdleRound();
    for (const PendingDump& dump : dumps_.Forget(id))
        FinishDump(dump);
}

void DeviceServer::OnLoopKey(uint64_t key)
{
    if (key == kClockTimerKey) {
        clock_.Acknowledge();
        Recompose(compositor_.SetClock(clock_.Text()));
        return;
    }
    if (key == kDumpTimerKey)
        return ExpireDumps();
    if (key == kIdleTimerKey) {
        uint64_t expirations = 0;
        [[maybe_unused]] ssize_t n = read(idleTimerFd_, &expirations, sizeof(expirations));
        ExpireIdleWaiters();
        if (idle_.HasWaiters() && !idle_.InRound())
            BeginIdleRound();
        return;
    }
    const int pid = static_cast<int>(key - ProcessKey(0));
    DeviceProcess* process = processes_.Find(pid);
    if (!process)
        return;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, process->pidfd, nullptr);
    if (auto watchers = processes_.Reap(pid)) {
        TellWatchers(pid, *processes_.ExitCodeOf(pid), *watchers);
        Log("process " + std::to_string(pid) + " ended with " + std::to_string(*processes_.ExitCodeOf(pid)));
    }
}

bool DeviceServer::WaitIdle(ClientConnection& client, uint32_t serial, const cedev::WaitIdle& request)
{
    idle_.AddWaiter(client.Id(), serial, request.timeoutMs);
    if (!idle_.InRound())
        BeginIdleRound();
    return true;
}

// Asks every client that is not itself waiting; the waiters are blocked in
// their wait and say nothing about themselves.
void DeviceServer::BeginIdleRound()
{
    std::set<ClientId> asked;
    for (auto& [id, client] : clients_)
        if (client->greeted && !idle_.IsWaiting(id) && !screenWatchers_.contains(id))
            asked.insert(id);
    const uint64_t query = idle_.BeginRound(asked);
    for (ClientId id : asked)
        clients_[id]->Send(IdleQueryEvent{query});
    if (asked.empty())
        EndIdleRound();
    else
        ArmIdleTimer(false);
}

bool DeviceServer::IdleReport(ClientConnection& client, uint32_t, const cedev::IdleReport& request)
{
    if (idle_.Report(client.Id(), request.queryId, request.idle != 0))
        EndIdleRound();
    return true;
}

// Everything a client sent before its report has been handled, so the screen
// is composed when the last report arrives.
void DeviceServer::EndIdleRound()
{
    const bool idle = idle_.EndRound() && !processes_.AnyUnconnected();
    if (idle) {
        for (const IdleTracker::Waiter& waiter : idle_.TakeAll())
            if (auto it = clients_.find(waiter.client); it != clients_.end())
                it->second->Send(WaitIdleReply{1}, waiter.serial);
        return;
    }
    ExpireIdleWaiters();
    if (idle_.HasWaiters())
        ArmIdleTimer(true);
}

void DeviceServer::ExpireIdleWaiters()
{
    for (const IdleTracker::Waiter& waiter : idle_.TakeExpired(IdleTracker::Clock::now()))
        if (auto it = clients_.find(waiter.client); it != clients_.end())
            it->second->Send(WaitIdleReply{0}, waiter.serial);
}

// Wakes the loop for the next round (`poll`) or, while a round waits for
// answers, at the earliest deadline.
void DeviceServer::ArmIdleTimer(bool poll)
{
    auto deadline = idle_.EarliestDeadline();
    if (!deadline)
        return;
    auto wait = *deadline - IdleTracker::Clock::now();
    if (poll)
        wait = std::min<IdleTracker::Clock::duration>(wait, std::chrono::milliseconds(kIdlePollPeriod));
    const auto ns = std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count());
    itimerspec spec{};
    spec.it_value.tv_sec = ns / 1000000000;
    spec.it_value.tv_nsec = ns % 1000000000;
    timerfd_settime(idleTimerFd_, 0, &spec, nullptr);
}

}  // namespace cedev
