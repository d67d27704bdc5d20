// A handle to a device process: signalled once the process has ended, when
// it also knows the exit code. The device server tells libce of the end.
#pragma once

#include "kernel/wait.h"

namespace ce {

class ProcessObject final : public Waitable {
public:
    static constexpr ObjectKind kKind = ObjectKind::Process;
    explicit ProcessObject(DWORD pid) : Waitable(kKind), pid_(pid) {}

    DWORD Pid() const { return pid_; }
    bool IsSignaledLocked() const override { return exited_; }
    // STILL_ACTIVE while it runs.
    DWORD ExitCodeLocked() const { return exited_ ? exitCode_ : STILL_ACTIVE; }
    void EndedLocked(DWORD exitCode)
    {
        exited_ = true;
        exitCode_ = exitCode;
    }

private:
    DWORD pid_;
    bool exited_ = false;
    DWORD exitCode_ = 0;
};

// A handle to a device process; null with ERROR_INVALID_PARAMETER when the
// device never had it. The handle follows the process to its end.
HANDLE OpenDeviceProcess(DWORD pid);

}  // namespace ce
