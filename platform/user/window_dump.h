// This process's part of the device's window dump.
#pragma once

#include "protocol/protocol.h"

#include <ce/types.h>

#include <string>

namespace ce {

// One window and its descendants as the dump's JSON object, described on the
// calling thread, which owns the window.
std::string DescribeWindows(HWND window);
// Every top-level window of the process with its descendants, as a JSON
// array in the process's z-order, each described on its owner thread; a
// window whose thread has not done so after `threadTimeoutMs` is described
// from the window table and marked "responding": false.
std::string CollectWindowDump(DWORD threadTimeoutMs);
// The server's question, where device events are handled: answered from a
// thread of its own. Takes `fd`, the file to write the answer into.
void OnWindowDumpQuery(const cedev::WindowDumpQueryEvent& event, int fd);

}  // namespace ce
