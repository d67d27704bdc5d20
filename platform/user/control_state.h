// The state object of a predefined control's window, created at WM_CREATE
// and deleted at WM_DESTROY by the control's procedure, kept in the window's
// extra bytes as the platform's own controls keep theirs.
#pragma once

#include <ce/dialogs.h>
#include <ce/user.h>

namespace ce {

constexpr int kControlStateOffset = 0;
constexpr int kControlExtraBytes = sizeof(void*);

inline void SetControlState(HWND window, void* state)
{
    SetWindowLongPtrW(window, kControlStateOffset, reinterpret_cast<LONG_PTR>(state));
}

template <class State>
State* ControlState(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, kControlStateOffset));
}

// The control's parent (or a popup's owner) as it was at creation: where
// WM_COMMAND and the owner-drawn messages go.
inline LRESULT NotifyParent(HWND parent, HWND control, UINT id, int code)
{
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(control));
}

// The same for a control that keeps no state of its own (Button, Static):
// its parent and id as they are now.
inline LRESULT NotifyParent(HWND control, int code)
{
    return NotifyParent(GetParent(control), control, static_cast<UINT>(GetDlgCtrlID(control)), code);
}

}  // namespace ce
