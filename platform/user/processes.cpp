// Processes of the device: handles that follow a process to its end,
// TerminateProcess, exit codes and the tool-help snapshot of the process table.
#include "user/device_connection.h"
#include "user/device_events.h"
#include "user/process_object.h"
#include "user/user_internal.h"

#include <ce/errors.h>
#include <ce/crt.h>
#include <ce/toolhelp.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

static_assert(sizeof(PROCESSENTRY32W) == 564, "the platform's process entry");

namespace ce {

namespace {

// The live process objects by pid, so that the end of a process reaches
// every handle to it. Guarded by KernelLock.
std::multimap<DWORD, std::weak_ptr<ProcessObject>>& Watched()
{
    static auto* watched = new std::multimap<DWORD, std::weak_ptr<ProcessObject>>;
    return *watched;
}

bool IsCurrentProcess(HANDLE process)
{
    return process == GetCurrentProcess();
}

class Snapshot final : public KernelObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Snapshot;
    Snapshot() : KernelObject(kKind) {}
    std::vector<PROCESSENTRY32W> entries;
    size_t next = 0;  // guarded by the caller's use of the handle, as on the platform
};

PROCESSENTRY32W Entry(DWORD pid, DWORD parent, const char16_t* exeFile)
{
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    entry.cntUsage = 1;
    entry.th32ProcessID = pid;
    entry.cntThreads = 1;
    entry.th32ParentProcessID = parent;
    std::u16string_view name(exeFile);
    name.copy(entry.szExeFile, MAX_PATH - 1);
    return entry;
}

// Without a device the process sees only itself.
std::vector<PROCESSENTRY32W> ProcessesOfDevice()
{
    std::vector<PROCESSENTRY32W> entries;
    DeviceConnection* device = DeviceConnection::IfConfigured();
    if (!device) {
        char path[4096] = {};
        ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
        std::string name = n > 0 ? std::string(path).substr(std::string(path).find_last_of('/') + 1) : "";
        entries.push_back(Entry(GetCurrentProcessId(), 0, FromUtf8(name).c_str()));
        return entries;
    }
    for (uint32_t index = 0;; ++index) {
        auto reply = device->Call<cedev::ProcessAtReply>(cedev::ProcessAt{index});
        if (!reply.found)
            return entries;
        reply.exeFile[cedev::kImageNameChars - 1] = 0;
        entries.push_back(Entry(static_cast<DWORD>(reply.pid), static_cast<DWORD>(reply.parentPid), reply.exeFile));
    }
}

BOOL CopyNext(HANDLE handle, LPPROCESSENTRY32W entry, bool first)
{
    auto snapshot = HandleTable::Instance().Get<Snapshot>(handle);
    if (!snapshot)
        return FALSE;
    if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (first)
        snapshot->next = 0;
    if (snapshot->next >= snapshot->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = snapshot->entries[snapshot->next++];
    return TRUE;
}

}  // namespace

HANDLE OpenDeviceProcess(DWORD pid)
{
    auto process = std::make_shared<ProcessObject>(pid);
    {
        // Registered before asking, so that an end reported right after the
        // answer finds it.
        std::lock_guard guard(KernelLock());
        std::erase_if(Watched(), [](const auto& entry) { return entry.second.expired(); });
        Watched().emplace(pid, process);
    }
    cedev::ProcessStatus request{static_cast<int32_t>(pid), 1};
    auto reply = DeviceConnection::Get().Call<cedev::ProcessStatusReply>(request);
    if (reply.error) {
        SetLastError(reply.error);
        return nullptr;
    }
    if (!reply.running) {
        std::lock_guard guard(KernelLock());
        process->EndedLocked(reply.exitCode);
    }
    return HandleTable::Instance().Insert(process);
}

void OnProcessExit(const cedev::ProcessExitEvent& event)
{
    std::lock_guard guard(KernelLock());
    auto range = Watched().equal_range(static_cast<DWORD>(event.pid));
    for (auto it = range.first; it != range.second; ++it)
        if (auto process = it->second.lock())
            process->EndedLocked(event.exitCode);
    Watched().erase(range.first, range.second);
    WakeAllWaitersLocked();
}

}  // namespace ce

using namespace ce;

CE_API HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    if (DeviceConnection::IfConfigured())
        return OpenDeviceProcess(processId);
    if (processId == GetCurrentProcessId())
        return GetCurrentProcess();
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

CE_API BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    if (IsCurrentProcess(process))
        std::_Exit(static_cast<int>(exitCode));
    auto object = HandleTable::Instance().Get<ProcessObject>(process);
    if (!object)
        return FALSE;
    cedev::TerminateProcess request{static_cast<int32_t>(object->Pid()), exitCode};
    auto reply = DeviceConnection::Get().Call<cedev::TerminateProcessReply>(request);
    if (reply.error) {
        SetLastError(reply.error);
        return FALSE;
    }
    return TRUE;
}

CE_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (IsCurrentProcess(process)) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto object = HandleTable::Instance().Get<ProcessObject>(process);
    if (!object)
        return FALSE;
    std::lock_guard guard(KernelLock());
    *exitCode = object->ExitCodeLocked();
    return TRUE;
}

CE_API DWORD GetProcessId(HANDLE process)
{
    if (IsCurrentProcess(process))
        return GetCurrentProcessId();
    auto object = HandleTable::Instance().Get<ProcessObject>(process);
    return object ? object->Pid() : 0;
}

CE_API HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD)
{
    auto snapshot = std::make_shared<Snapshot>();
    if (flags & TH32CS_SNAPPROCESS)
        snapshot->entries = ProcessesOfDevice();
    return HandleTable::Instance().Insert(snapshot);
}

CE_API BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry)
{
    return CopyNext(snapshot, entry, true);
}

CE_API BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry)
{
    return CopyNext(snapshot, entry, false);
}

CE_API BOOL CloseToolhelp32Snapshot(HANDLE snapshot)
{
    if (!HandleTable::Instance().Get<Snapshot>(snapshot))
        return FALSE;
    return CloseHandle(snapshot);
}
