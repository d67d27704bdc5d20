// How a message whose parameters reach memory crosses to another process.
//
// One table says, for each such message, what its pointer reaches. The
// sender copies that into a transfer; the receiver hands its window
// procedure a copy in its own memory and writes the answer back into the
// transfer; the sender copies the answer out to the caller's memory, never
// more than the caller said it has. Messages outside the table travel as the
// numbers they are and are never read as pointers. Sends within a process
// pass their pointers as they are.
#pragma once

#include <ce/user.h>

#include <memory>

namespace ce {

class MessageTransfer;

// Whether the message's parameters reach memory: it may be sent to another
// process but never posted, as the platform answers ERROR_MESSAGE_SYNC_ONLY.
bool CarriesPointers(UINT message);

// The sender's side of one send to another process.
struct MarshalledSend {
    DWORD error = 0;        // nonzero: the call fails with this error and nothing is sent
    bool answered = false;  // the answer is known without sending: `result`
    LRESULT result = 0;
    std::unique_ptr<MessageTransfer> transfer;  // null when the message reaches no memory
};
MarshalledSend MarshalSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Copies the receiver's answer out to the caller's memory; false when that
// memory cannot be written.
bool UnmarshalAnswer(const MarshalledSend& send, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);

// The receiver's side, on the window's thread: calls the window procedure
// with parameters that reach memory of this process, never the sender's,
// and writes what the procedure answered in memory back to `transfer`.
LRESULT DeliverMarshalled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, MessageTransfer* transfer);

}  // namespace ce
