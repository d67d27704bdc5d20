// The device server: one single-threaded event loop that owns the screen, the
// window table of every process, input routing and the device-wide names.
// Production runs it in cedevd; tests run the same object in a thread of the
// test process.
#pragma once

#include "server/client_connection.h"
#include "server/compositor.h"
#include "server/idle_tracker.h"
#include "server/input_router.h"
#include "server/name_table.h"
#include "server/process_table.h"
#include "server/shell_clock.h"
#include "server/window_dump.h"
#include "server/window_stack.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct epoll_event;

namespace cedev {

// Keys of the event loop beyond the clients' 32-bit ids: the idle timer and
// the pidfd of each program the server started.
inline constexpr uint64_t kFirstLoopKey = 1ull << 32;
inline constexpr uint64_t kIdleTimerKey = kFirstLoopKey;
inline constexpr uint64_t kClockTimerKey = ~0ull - 1;
inline constexpr uint64_t kDumpTimerKey = ~0ull - 2;
constexpr uint64_t ProcessKey(int pid)
{
    return kFirstLoopKey + 1 + static_cast<uint64_t>(pid);
}

struct ServerOptions {
    std::filesystem::path device;  // the device directory; created with mode 0700
    int screenWidth = 240;         // pixels
    int screenHeight = 320;        // pixels
    bool quiet = false;            // no log lines on stderr
};

class DeviceServer {
public:
    // Binds the socket; throws std::runtime_error with the reason when it cannot.
    explicit DeviceServer(ServerOptions options);
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // Serves until Stop; returns at once after a Stop that came first.
    void Run();
    // Safe from any thread.
    void Stop();

    std::filesystem::path SocketPath() const;

private:
    // The loop.
    void Dispatch(const epoll_event& event);
    void Accept();
    void PauseAccepting();
    void ResumeAccepting();
    void Serve(ClientConnection& client);
    void Drop(ClientId id, const std::string& reason);
    void Forget(ClientConnection& client);
    void WatchWrites(ClientConnection& client);
    void FlushAll();
    void Log(const std::string& line) const;
    bool Handle(ClientConnection& client, const MessageHeader& header, const std::vector<char>& body);

    // Request and note handlers, one for each that the list names and named
    // after it. A hello is refused, before its body is read as one, when it
    // is of another version or size or comes a second time.
    bool RefuseHello(ClientConnection& client, uint32_t serial, const std::vector<char>& body);
    std::string HelloRefusal(const ClientConnection& client, uint32_t version, size_t size) const;
#define CEDEV_HANDLER(name) bool name(ClientConnection& client, uint32_t serial, const cedev::name& request);
#define CEDEV_REQUEST_HANDLER(request, reply) CEDEV_HANDLER(request)
#define CEDEV_NO_HANDLER(name)
    CEDEV_PROTOCOL_RECORDS(CEDEV_REQUEST_HANDLER, CEDEV_HANDLER, CEDEV_NO_HANDLER)
#undef CEDEV_HANDLER
#undef CEDEV_REQUEST_HANDLER
#undef CEDEV_NO_HANDLER

    // Processes, idleness and the screen's watchers (device_handlers.cpp).
    void WatchProcess(DeviceProcess& process);
    void OnLoopKey(uint64_t key);
    void TellWatchers(int pid, uint32_t exitCode, const std::vector<ClientId>& watchers);
    void Rotate(uint32_t degrees);
    void BeginIdleRound();
    void EndIdleRound();
    void ExpireIdleWaiters();
    void ArmIdleTimer(bool poll);
    void ForgetProcessOf(ClientId id);
    void TellScreenWatchers(const Rect& area);

    // The window dump (window_dump_handlers.cpp).
    void FinishDump(const PendingDump& dump);
    void ExpireDumps();
    void ArmDumpTimer();
    // The taskbar (taskbar_handlers.cpp): the active window's title and ok
    // button, brought up to date after every event of the loop.
    void UpdateTaskbar();
    // Whether the shell's ok button took this pen input.
    bool TaskbarPen(PenAction action, int x, int y);

    // Shared steps of the handlers.
    uint32_t CreationError(ClientConnection& client, uint64_t parent);
    ActivationChange Activate(ServerWindow* window, uint32_t state);
    void NotifyActivation(const ActivationChange& change, ClientId except);
    // False, the window unchanged, when the kernel gives no memory for it.
    bool ResizeBuffer(ServerWindow& window, int width, int height);
    void ApplyZOrder(ServerWindow& window, int64_t insertAfter);
    void Recompose(const Rect& area);
    ClientConnection* ClientOf(uint64_t window);

    ServerOptions options_;
    int listenFd_ = -1;
    bool accepting_ = true;  // whether the listening socket is in the poll
    int epollFd_ = -1;
    int stopFd_ = -1;
    ClientId nextClient_ = 1;
    std::map<ClientId, std::unique_ptr<ClientConnection>> clients_;
    WindowStack windows_;
    Compositor compositor_;
    InputRouter input_;
    NameTable names_;
    struct PendingSend {
        ClientId sender;
        ClientId receiver;
    };
    std::map<uint64_t, PendingSend> sends_;
    uint64_t nextSendId_ = 1;
    ProcessTable processes_;
    IdleTracker idle_;
    int idleTimerFd_ = -1;
    std::set<ClientId> screenWatchers_;
    uint32_t degrees_ = 0;  // the screen's orientation
    WindowDumps dumps_;
    int dumpTimerFd_ = -1;
    ClientId cursorOwner_ = 0;  // who set the cursor that shows; 0 when none shows
    uint64_t okWindow_ = 0;     // whose ok button the taskbar shows; 0 when none shows
    uint64_t okPressed_ = 0;    // whose ok button the pen holds down
    ShellClock clock_;
};

}  // namespace cedev
