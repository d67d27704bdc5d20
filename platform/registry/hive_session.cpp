#include "registry/hive_session.h"

#include "kernel/device_dir.h"

#include <ce/cedev.h>
#include <ce/errors.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace ce {

namespace {

struct SessionState {
    std::mutex lock;
    std::unique_ptr<Hive> hive;
    pid_t owner = 0;
    // The device directory the open hive belongs to: compared with the
    // environment on every call, which is cheaper than forming the path.
    std::string device;
    uint64_t opening = 0;
    bool readCache = true;
    // The last failure told on stderr, so that a failing call in a loop
    // tells it once.
    std::string reported;
};

// The process's id, kept current across fork() by a handler in the child,
// so that a registry call does not ask the kernel for it every time.
pid_t g_processId = 0;

void RememberProcessId()
{
    g_processId = getpid();
}

pid_t ProcessId()
{
    static const bool watching = [] {
        RememberProcessId();
        return pthread_atfork(nullptr, nullptr, RememberProcessId) == 0;
    }();
    return watching ? g_processId : getpid();
}

SessionState& State()
{
    static SessionState* state = new SessionState;  // outlives static destructors of callers
    return *state;
}

void Report(SessionState& state, const std::string& text)
{
    if (state.reported == text)
        return;
    state.reported = text;
    std::fprintf(stderr, "registry: %s\n", text.c_str());
}

LONG EnsureOpen(SessionState& state)
{
    if (state.hive && state.owner != ProcessId()) {
        state.hive->Abandon();
        state.hive.reset();
    }
    const char* device = std::getenv(CEDEV_DEVICE_ENV);
    if (state.hive && device && state.device == device)
        return ERROR_SUCCESS;
    state.hive.reset();
    if (DeviceDirectory().empty()) {
        Report(state, "no device: " CEDEV_DEVICE_ENV " is not set");
        return ERROR_CANTOPEN;
    }
    std::filesystem::path path = RegistryHivePath();
    LONG error = ERROR_SUCCESS;
    std::string message;
    state.hive = Hive::Open(path, error, message);
    if (!state.hive) {
        Report(state, "cannot use " + path.string() + ": " + message);
        return error;
    }
    state.hive->Cache().Enable(state.readCache);
    state.owner = ProcessId();
    state.device = device;
    ++state.opening;
    state.reported.clear();
    return ERROR_SUCCESS;
}

}  // namespace

HiveSession::HiveSession() : lock_(State().lock)
{
    error_ = EnsureOpen(State());
    if (error_ == ERROR_SUCCESS)
        hive_ = State().hive.get();
}

uint64_t HiveSession::Opening() const
{
    return State().opening;
}

void HiveSession::UseReadCache(bool use)
{
    std::lock_guard guard(State().lock);
    State().readCache = use;
    if (State().hive)
        State().hive->Cache().Enable(use);
}

void HiveSession::CloseHive()
{
    std::lock_guard guard(State().lock);
    State().hive.reset();
}

}  // namespace ce
