/*
 * Logs what a dialog procedure sees. DialogLog::Procedure records the messages DialogFollowed
 * picks, with font handles and record pointers reduced to 1 or 0. It then lets the test's reaction
 * answer, or else answers TRUE only to WM_INITDIALOG. PumpDialog drains the queue through
 * IsDialogMessageW, so keys are navigated as in a dialog's loop. Unlike MessageLog, this log takes
 * no lock and marks every row as sent.
 */
#include "dialog_fixture.h"

namespace ce::test {

namespace {

bool DialogFollowed(UINT message)
{
    switch (message) {
    case WM_SETFONT:
    case WM_MEASUREITEM:
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_SHOWWINDOW:
    case WM_DESTROY:
    case WM_ENABLE:
        return true;
    default:
        // Only messages from kTestMessages up are logged; the dialog messages between WM_USER and
        // kTestMessages are not.
        return message >= kTestMessages;
    }
}

// Handles and record pointers differ from run to run.
WPARAM LoggedWParam(UINT message, WPARAM wParam)
{
    return message == WM_SETFONT ? (wParam != 0) : wParam;
}

LPARAM LoggedLParam(UINT message, LPARAM lParam)
{
    return message == WM_MEASUREITEM || message == WM_COMMAND ? (lParam != 0) : lParam;
}

}  // namespace

DialogLog& DialogLog::Instance()
{
    static DialogLog log;
    return log;
}

INT_PTR CALLBACK DialogLog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogLog& self = Instance();
    if (DialogFollowed(message))
        self.Add({dialog, message, false, LoggedWParam(message, wParam), LoggedLParam(message, lParam)});
    if (self.reaction) {
        if (auto result = self.reaction(dialog, message, wParam, lParam))
            return *result;
    }
    // TRUE to WM_INITDIALOG lets the dialog set the first focus itself; FALSE to every other
    // message leaves it to the default dialog handling.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void DialogLog::Clear()
{
    log_.clear();
    reaction = nullptr;
}

std::vector<LoggedMessage> DialogLog::Take()
{
    return std::exchange(log_, {});
}

void DialogLog::Add(const LoggedMessage& row)
{
    log_.push_back(row);
}

void PumpDialog(HWND dialog)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Messages IsDialogMessageW handles are neither translated nor dispatched a second time.
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace ce::test
