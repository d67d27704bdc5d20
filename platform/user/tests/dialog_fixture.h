// What the dialog tests share: a dialog procedure that logs what it sees
// and lets each test react, and the templates they build.
#pragma once

#include "device_fixture.h"
#include "dialog_template_writer.h"

#include <functional>
#include <optional>

namespace ce::test {

// The tests' own messages start here, above the dialog messages (DM_*).
constexpr UINT kTestMessages = WM_USER + 0x100;

// The dialog procedure of the tests: logs followed messages (a font or a
// record pointer logged as 1, so that rows do not depend on handles) and
// answers through `reaction` when it gives an answer.
class DialogLog {
public:
    static DialogLog& Instance();
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    void Clear();
    std::vector<LoggedMessage> Take();
    void Add(const LoggedMessage& row);
    std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> reaction;

private:
    std::vector<LoggedMessage> log_;
};

// Retrieves the thread's messages, giving the dialog's to IsDialogMessageW,
// until the queue is empty.
void PumpDialog(HWND dialog);

}  // namespace ce::test
