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

    // Request handlers, named as the requests they answer.
    bool Hello(ClientConnection& client, uint32_t serial, const std::vector<char>& body);
    std::string HelloRefusal(const ClientConnection& client, uint32_t version, size_t size) const;
    bool CreateWindow(ClientConnection& client, uint32_t serial, const cedev::CreateWindow& request);
    bool DestroyWindow(ClientConnection& client, uint32_t serial, const cedev::DestroyWindow& request);
    bool SetWindowPos(ClientConnection& client, uint32_t serial, const cedev::SetWindowPos& request);
    bool SetForegroundWindow(ClientConnection& client, uint32_t serial, const cedev::SetForegroundWindow& request);
    bool GetForegroundWindow(ClientConnection& client, uint32_t serial, const cedev::GetForegroundWindow& request);
    bool FindWindow(ClientConnection& client, uint32_t serial, const cedev::FindWindow& request);
    bool PostMessage(ClientConnection& client, uint32_t serial, const cedev::PostMessage& request);
    bool SendMessage(ClientConnection& client, uint32_t serial, const cedev::SendMessage& request);
    bool ClaimName(ClientConnection& client, uint32_t serial, const cedev::ClaimName& request);
    bool InjectPen(ClientConnection& client, uint32_t serial, const cedev::InjectPen& request);
    bool InjectKey(ClientConnection& client, uint32_t serial, const cedev::InjectKey& request);
    bool Sync(ClientConnection& client, uint32_t serial, const cedev::Sync& request);
    bool Damage(ClientConnection& client, uint32_t serial, const cedev::Damage& request);
    bool ReleaseName(ClientConnection& client, uint32_t serial, const cedev::ReleaseName& request);
    bool SendReply(ClientConnection& client, uint32_t serial, const cedev::SendReply& request);
    bool StartProcess(ClientConnection& client, uint32_t serial, const cedev::StartProcess& request);
    bool TerminateProcess(ClientConnection& client, uint32_t serial, const cedev::TerminateProcess& request);
    bool ProcessAt(ClientConnection& client, uint32_t serial, const cedev::ProcessAt& request);
    bool ProcessStatus(ClientConnection& client, uint32_t serial, const cedev::ProcessStatus& request);
    bool Orientation(ClientConnection& client, uint32_t serial, const cedev::Orientation& request);
    bool WaitIdle(ClientConnection& client, uint32_t serial, const cedev::WaitIdle& request);
    bool Shutdown(ClientConnection& client, uint32_t serial, const cedev::Shutdown& request);
    bool WatchScreen(ClientConnection& client, uint32_t serial, const cedev::WatchScreen& request);
    bool IdleReport(ClientConnection& client, uint32_t serial, const cedev::IdleReport& request);
    bool WindowInfo(ClientConnection& client, uint32_t serial, const cedev::WindowInfo& request);
    bool SetWindowText(ClientConnection& client, uint32_t serial, const cedev::SetWindowText& request);
    bool SetExStyle(ClientConnection& client, uint32_t serial, const cedev::SetExStyle& request);
    bool SetCursor(ClientConnection& client, uint32_t serial, const cedev::SetCursor& request);
    bool DumpWindows(ClientConnection& client, uint32_t serial, const cedev::DumpWindows& request);
    bool WindowDumpReport(ClientConnection& client, uint32_t serial, const cedev::WindowDumpReport& request);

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
