// Device programs: start one, list the processes, end one. Each goes through
// the platform's own calls, as a program of the device would.
#include "cli/commands.h"

#include <ce/ce.h>

#include <cstdio>

namespace cedev::cli {

namespace {

// What `kill` gives GetExitCodeProcess.
constexpr UINT kKilledExitCode = 1;

const char* ErrorName(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return "ERROR_FILE_NOT_FOUND";
    case ERROR_PATH_NOT_FOUND: return "ERROR_PATH_NOT_FOUND";
    case ERROR_ACCESS_DENIED: return "ERROR_ACCESS_DENIED";
    case ERROR_INVALID_NAME: return "ERROR_INVALID_NAME";
    case ERROR_INVALID_PARAMETER: return "ERROR_INVALID_PARAMETER";
    case ERROR_FILENAME_EXCED_RANGE: return "ERROR_FILENAME_EXCED_RANGE";
    default: return "error";
    }
}

}  // namespace

int Run(Context& context, const Args& args)
{
    bool wait = false;
    std::string path, parameters;
    for (const std::string& arg : args) {
        if (arg == "--wait")
            wait = true;
        else if (path.empty())
            path = arg;
        else
            parameters += (parameters.empty() ? "" : " ") + arg;
    }
    if (path.empty())
        return UsageError("run");
    if (!DeviceRuns(context))
        return kFailure;
    const std::u16string file = ce::FromUtf8(path), text = ce::FromUtf8(parameters);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : text.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteEx(&info)) {
        const DWORD error = GetLastError();
        std::fprintf(stderr, "cedev: cannot run %s: %s (%lu)\n", path.c_str(), ErrorName(error),
                     static_cast<unsigned long>(error));
        return kFailure;
    }
    if (!wait) {
        std::printf("%lu\n", static_cast<unsigned long>(GetProcessId(info.hProcess)));
        CloseHandle(info.hProcess);
        return kSuccess;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    std::printf("%lu\n", static_cast<unsigned long>(code));
    return kSuccess;
}

int Ps(Context& context, const Args& args)
{
    if (!args.empty())
        return UsageError("ps", "unexpected '" + args[0] + "'");
    if (!DeviceRuns(context))
        return kFailure;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return kFailure;
    std::printf("%8s %8s  %s\n", "PID", "PARENT", "NAME");
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        std::printf("%8lu %8lu  %s\n", static_cast<unsigned long>(entry.th32ProcessID),
                    static_cast<unsigned long>(entry.th32ParentProcessID), ce::ToUtf8(entry.szExeFile).c_str());
    CloseToolhelp32Snapshot(snapshot);
    return kSuccess;
}

int Kill(Context& context, const Args& args)
{
    long pid = 0;
    if (args.size() != 1 || !ParseInt(args[0], 1, 0x7FFFFFFF, pid))
        return UsageError("kill", "a process id is a whole number");
    if (!DeviceRuns(context))
        return kFailure;
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    if (!process || !TerminateProcess(process, kKilledExitCode)) {
        std::fprintf(stderr, "cedev: no process %ld runs on the device\n", pid);
        if (process)
            CloseHandle(process);
        return kFailure;
    }
    CloseHandle(process);
    return kSuccess;
}

}  // namespace cedev::cli
