#include "user/modal_loop.h"

#include "user/dialog_manager.h"

#include <ce/errors.h>
#include <ce/kernel.h>

namespace ce {

DisabledOwner::DisabledOwner(HWND owner)
{
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        owner_ = owner;
    }
}

void DisabledOwner::Release()
{
    if (owner_ && IsWindow(owner_))
        EnableWindow(owner_, TRUE);
    owner_ = nullptr;
}

void RunModalLoop(HWND dialog, const std::function<bool()>& ended)
{
    RunModalLoop([dialog](MSG& msg) { return dialog && IsDialogMessageW(dialog, &msg); }, ended);
}

void RunModalLoop(const std::function<bool(MSG&)>& filter, const std::function<bool()>& ended)
{
    MSG msg;
    while (!ended()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got == -1)
            return;
        if (filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND ModalOwner(HWND owner)
{
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

INT_PTR RunModalDialog(HWND owner, const std::function<HWND(HWND)>& create)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const HWND top = ModalOwner(owner);
    HWND dialog = create(top);
    auto state = dialog ? FindDialogState(dialog) : nullptr;
    if (!state)
        return -1;
    if (!state->ended) {
        DisabledOwner disabled(top);
        ShowWindow(dialog, SW_SHOWNORMAL);
        RunModalLoop(dialog, [&] { return state->ended || !IsWindow(dialog); });
    }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return state->result;
}

}  // namespace ce
