// The state object of a control's window, a predefined control's or a
// common control's, created at WM_CREATE and deleted at WM_DESTROY by the
// control's procedure, kept in the window's extra bytes as the platform's
// own controls keep theirs.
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

// The procedure of a control that keeps a state object: WM_CREATE makes it
// (with `extra` after the window and its creation record) and answers what
// its OnCreate, if it has one, says; WM_DESTROY lets it finish (OnDestroy,
// if it has one, while it is still the window's, so messages that come back
// to the window find it) and deletes it; every other message goes to its
// Handle, then DefWindowProcW. OnCreate serves what needs the state to be
// the window's already; the constructor does the rest.
template <class State, class... Extra>
LRESULT StatefulControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Extra... extra)
{
    if (message == WM_CREATE) {
        const auto& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* state = new State(window, create, extra...);
        SetControlState(window, state);
        if constexpr (requires { state->OnCreate(create); })
            return state->OnCreate(create) ? 0 : -1;
        return 0;
    }
    auto* state = ControlState<State>(window);
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        if constexpr (requires { state->OnDestroy(); })
            state->OnDestroy();
        SetControlState(window, nullptr);
        delete state;
        return 0;
    }
    if (auto result = state->Handle(message, wParam, lParam))
        return *result;
    return DefWindowProcW(window, message, wParam, lParam);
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
