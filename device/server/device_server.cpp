#include "server/device_server.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace cedev {

namespace {

// Epoll data for the two descriptors that are not clients.
constexpr uint64_t kListenKey = 0;
constexpr uint64_t kStopKey = ~0ull;

sockaddr_un SocketAddress(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
        throw std::runtime_error("device path too long for a socket: " + text);
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// A socket file left by a server that died is removed; one that answers
// belongs to a running server.
void ClaimSocketPath(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(path))
        return;
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = SocketAddress(path);
    bool alive = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    if (alive)
        throw std::runtime_error("a device server already runs on " + path.parent_path().string());
    std::filesystem::remove(path);
}

int ListenOn(const std::filesystem::path& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address = SocketAddress(path);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 64) != 0) {
        std::string reason = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot listen on " + path.string() + ": " + reason);
    }
    chmod(path.c_str(), 0600);
    return fd;
}

void PrepareDirectory(const std::filesystem::path& device)
{
    std::error_code error;
    std::filesystem::create_directories(device, error);
    // Only the device's user may reach its socket.
    if (chmod(device.c_str(), 0700) != 0)
        throw std::runtime_error("cannot use device directory " + device.string() + ": " + std::strerror(errno));
}

}  // namespace

DeviceServer::DeviceServer(ServerOptions options)
    : options_(std::move(options)),
      compositor_(options_.screenWidth, options_.screenHeight),
      processes_(options_.device),
      clock_(ShellClock::FrozenTextFromEnvironment())
{
    PrepareDirectory(options_.device);
    ClaimSocketPath(SocketPath());
    listenFd_ = ListenOn(SocketPath());
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event listenEvent{EPOLLIN, {.u64 = kListenKey}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listenEvent);
    epoll_event stopEvent{EPOLLIN, {.u64 = kStopKey}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, stopFd_, &stopEvent);
    idleTimerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    epoll_event timerEvent{EPOLLIN, {.u64 = kIdleTimerKey}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, idleTimerFd_, &timerEvent);
    dumpTimerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    epoll_event dumpEvent{EPOLLIN, {.u64 = kDumpTimerKey}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, dumpTimerFd_, &dumpEvent);
    if (clock_.Fd() >= 0) {
        epoll_event clockEvent{EPOLLIN, {.u64 = kClockTimerKey}};
        epoll_ctl(epollFd_, EPOLL_CTL_ADD, clock_.Fd(), &clockEvent);
    }
    compositor_.SetClock(clock_.Text());
    compositor_.ComposeAll(windows_);
}

DeviceServer::~DeviceServer()
{
    // Stopping the device ends every program on it.
    processes_.EndAll();
    clients_.clear();
    close(idleTimerFd_);
    close(dumpTimerFd_);
    close(listenFd_);
    close(epollFd_);
    close(stopFd_);
    std::error_code error;
    std::filesystem::remove(SocketPath(), error);
}

std::filesystem::path DeviceServer::SocketPath() const
{
    return options_.device / kSocketName;
}

void DeviceServer::Stop()
{
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(stopFd_, &one, sizeof(one));
}

void DeviceServer::Run()
{
    epoll_event events[32];
    for (;;) {
        int count = epoll_wait(epollFd_, events, 32, -1);
        if (count < 0 && errno != EINTR)
            throw std::runtime_error(std::string("epoll_wait: ") + std::strerror(errno));
        for (int i = 0; i < count; ++i) {
            if (events[i].data.u64 == kStopKey)
                return;
            Dispatch(events[i]);
        }
        FlushAll();
        ResumeAccepting();
    }
}

// A fault while serving one client ends that client, never the device.
void DeviceServer::Dispatch(const epoll_event& event)
{
    const uint64_t key = event.data.u64;
    const bool client = key != kListenKey && key < kFirstLoopKey;
    try {
        if (key == kListenKey)
            Accept();
        else if (!client)
            OnLoopKey(key);
        else if (auto it = clients_.find(static_cast<ClientId>(key));
                 it != clients_.end() && (event.events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
            Serve(*it->second);
    } catch (const std::exception& error) {
        if (client)
            Drop(static_cast<ClientId>(key), std::string("fault while serving it: ") + error.what());
        else
            Log(std::string("fault: ") + error.what());
    }
    UpdateTaskbar();  // whatever the event changed: activation, a title, an ok button
}

void DeviceServer::Accept()
{
    for (;;) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                PauseAccepting();
            return;
        }
        ClientId id = nextClient_++;
        clients_[id] = std::make_unique<ClientConnection>(id, fd);
        epoll_event event{EPOLLIN, {.u64 = id}};
        epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    }
}

// A connection the server has no descriptor for stays waiting, and keeps the
// listening socket ready: left in the poll, it would wake the loop at once,
// for ever. It leaves the poll, and the clients the server has are served.
void DeviceServer::PauseAccepting()
{
    if (!accepting_)
        return;
    accepting_ = false;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
    Log("out of descriptors: new clients wait until one is free");
}

// After each round of the loop, which is where the server closes what it
// holds (a client gone, a window destroyed, a reply's copies sent).
// Connections are let in again once a client's socket and the copy that its
// hello's answer carries both fit.
void DeviceServer::ResumeAccepting()
{
    if (accepting_)
        return;
    const int socketRoom = fcntl(listenFd_, F_DUPFD_CLOEXEC, 0);
    const int replyRoom = socketRoom < 0 ? -1 : fcntl(listenFd_, F_DUPFD_CLOEXEC, 0);
    for (int fd : {socketRoom, replyRoom})
        if (fd >= 0)
            close(fd);
    if (replyRoom < 0)
        return;
    accepting_ = true;
    epoll_event listenEvent{EPOLLIN, {.u64 = kListenKey}};
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listenEvent);
    Log("accepting new clients again");
}

void DeviceServer::Serve(ClientConnection& client)
{
    const ClientId id = client.Id();
    const bool open = client.ReadAvailable();
    MessageHeader header{};
    std::vector<char> body;
    std::string error;
    while (client.NextRecord(header, body, error)) {
        if (!Handle(client, header, body))
            return;  // the handler dropped the client
        UpdateTaskbar();  // before any later request of the client looks at it
        if (client.closeAfterFlush)
            break;
    }
    if (!error.empty())
        return Drop(id, error);
    if (open || client.closeAfterFlush)
        return;
    if (client.HasPartialRecord())
        return Drop(id, "truncated request");
    Forget(client);
}

void DeviceServer::Drop(ClientId id, const std::string& reason)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Log("dropping client " + std::to_string(it->second->pid) + ": " + reason);
    Forget(*it->second);
}

// The poll is changed only when the interest changes: after most requests the
// reply went out whole and nothing is left to watch for.
void DeviceServer::WatchWrites(ClientConnection& client)
{
    if (client.watchingWrites == client.WantsWrite())
        return;
    client.watchingWrites = client.WantsWrite();
    epoll_event event{EPOLLIN | (client.watchingWrites ? EPOLLOUT : 0u), {.u64 = client.Id()}};
    epoll_ctl(epollFd_, EPOLL_CTL_MOD, client.Fd(), &event);
}

void DeviceServer::FlushAll()
{
    // Forgetting a client can queue events for others, so flush until no
    // client is left to forget.
    for (;;) {
        std::vector<ClientId> gone;
        for (auto& [id, client] : clients_) {
            const bool open = client->Flush();
            if (open && client->Stalled())
                Log("dropping client " + std::to_string(client->pid) + ": it does not read its replies");
            if (!open || client->Stalled() || (client->closeAfterFlush && !client->WantsWrite()))
                gone.push_back(id);
            else
                WatchWrites(*client);
        }
        if (gone.empty())
            return;
        for (ClientId id : gone) {
            auto it = clients_.find(id);
            if (it != clients_.end())
                Forget(*it->second);
        }
    }
}

void DeviceServer::Log(const std::string& line) const
{
    if (!options_.quiet)
        std::fprintf(stderr, "cedevd: %s\n", line.c_str());
}

}  // namespace cedev
