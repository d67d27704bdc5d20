// The modal loop that dialogs and message boxes share: the owner is
// disabled while the modal window lives, the calling thread's messages
// (sent ones included) keep being handled, and the loop ends when its
// window says so. Loops nest: a dialog over a dialog over a message box
// each runs its own loop inside the one below.
#pragma once

#include <ce/dialogs.h>

#include <functional>

namespace ce {

// Disables a top-level owner for as long as it lives, unless the owner was
// disabled already; Release gives the input back early.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner() { Release(); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;
    void Release();

private:
    HWND owner_ = nullptr;  // null when there is nothing to give back
};

// Retrieves and dispatches until `ended` answers true, passing messages
// through IsDialogMessageW when `dialog` is not null. A WM_QUIT ends the
// loop and is posted again for the caller's own loop.
void RunModalLoop(HWND dialog, const std::function<bool()>& ended);
// The same with the caller's own filter in place of IsDialogMessageW: a
// filter that answers true has handled the message.
void RunModalLoop(const std::function<bool(MSG&)>& filter, const std::function<bool()>& ended);

// The top-level window that a modal window's owner stands for.
HWND ModalOwner(HWND owner);

// DialogBox's work: `create` makes the dialog (WM_INITDIALOG included) for
// the owner it is given; the dialog shows unless it ended already, the
// owner is disabled while it runs and enabled again before the dialog is
// destroyed, so that activation goes back to it.
INT_PTR RunModalDialog(HWND owner, const std::function<HWND(HWND)>& create);

}  // namespace ce
