// Events from the device server: posted and sent messages from other
// processes, and the routing of the pen and keys to windows.
#include "user/device_connection.h"
#include "user/device_events.h"
#include "user/message_marshalling.h"
#include "user/message_transfer.h"
#include "user/user_internal.h"

#include <ce/cedev.h>
#include <ce/kernel.h>

#include <unistd.h>

#include <cstring>

namespace ce {

// A posted message is a pair of numbers. One whose parameters would reach
// memory cannot have been posted by libce; from whatever did post it, it
// would hand this process another's pointer, so it is dropped.
void OnPosted(const cedev::PostedMessageEvent& event)
{
    if (CarriesPointers(event.message))
        return;
    std::lock_guard guard(KernelLock());
    // A window destroyed since the server routed the message gets nothing.
    if (auto window = WindowTable::Instance().FindLocked(ToHwnd(event.window)))
        window->queue->PostLocked(MakeMessage(window->handle, event.message, event.wParam,
                                           static_cast<LPARAM>(event.lParam)));
}

// The send's parameters reach this process's window procedure through the
// marshalling table, with the transfer that came with them, if any.
void OnIncomingSend(const cedev::IncomingSendEvent& event, std::vector<int>& fds)
{
    auto window = WindowTable::Instance().Find(ToHwnd(event.window));
    const uint64_t id = event.sendId;
    std::shared_ptr<MessageTransfer> transfer;
    if (!fds.empty()) {
        transfer = MessageTransfer::Adopt(fds.front());
        fds.front() = -1;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = ToHwnd(event.window);
    sent->message = event.message;
    sent->wParam = event.wParam;
    sent->lParam = static_cast<LPARAM>(event.lParam);
    sent->action = [handle = sent->window, message = sent->message, wParam = sent->wParam,
                    lParam = sent->lParam, transfer] {
        return DeliverMarshalled(handle, message, wParam, lParam, transfer.get());
    };
    sent->answer = [id](LRESULT result, bool delivered) {
        DeviceConnection::Get().Notify(cedev::SendReply{id, result, delivered ? 1u : 0u, 0});
    };
    bool queued = false;
    if (window) {
        std::lock_guard guard(KernelLock());
        queued = window->queue->SendLocked(sent);
    }
    // A window destroyed since the server routed the message, or one whose
    // thread has ended, answers at once.
    if (!queued)
        AnswerUndelivered(sent);
}

void OnSendResult(const cedev::SendResultEvent& event)
{
    std::lock_guard guard(KernelLock());
    CompleteRemoteSendLocked(event.sendId, static_cast<LRESULT>(event.result), event.delivered != 0);
}

namespace {

UINT PenMessage(cedev::PenAction action)
{
    switch (action) {
    case cedev::PenAction::Down:
        return WM_LBUTTONDOWN;
    case cedev::PenAction::Move:
        return WM_MOUSEMOVE;
    default:
        return WM_LBUTTONUP;
    }
}

}  // namespace

// The pen goes to the capture window if one is set, otherwise to the deepest
// child under a pen-down, which keeps it until the pen is lifted. A disabled
// child is passed over (its parent takes the pen); a window inside a
// disabled one takes nothing. A pen-down on a window's scroll bar is
// WM_NCLBUTTONDOWN, whose default handling follows the pen on the bar.
void OnPen(const cedev::PenEvent& event)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    auto top = table.FindLocked(ToHwnd(event.window));
    if (!top)
        return;
    const POINT screen{event.x, event.y};
    if (event.action == cedev::PenAction::Down)
        table.penTarget = table.ChildAtLocked(top, screen)->handle;
    auto target = table.FindLocked(table.capture ? table.capture : table.penTarget);
    if (event.action == cedev::PenAction::Up)
        table.penTarget = nullptr;
    if (!target || !table.TakesInputLocked(*target))
        return;
    if (event.action == cedev::PenAction::Down && !table.capture) {
        const POINT corner = table.WindowOriginLocked(*target);
        if (int hit = ScrollBarHitLocked(*target, {screen.x - corner.x, screen.y - corner.y})) {
            target->queue->PostInputLocked(MakeMessage(target->handle, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit),
                                                    MAKELPARAM(screen.x, screen.y)));
            return;
        }
    }
    const POINT origin = table.ScreenOriginLocked(*target);
    const WPARAM buttons = event.action == cedev::PenAction::Up ? 0 : MK_LBUTTON;
    target->queue->PostInputLocked(MakeMessage(target->handle, PenMessage(event.action), buttons,
                                            MAKELPARAM(screen.x - origin.x, screen.y - origin.y)));
}

namespace {

// The soft keys belong to the active window's soft-key bar while it shows.
HWND SoftKeyBarLocked(const WindowTable& table, HWND active, uint32_t virtualKey)
{
    if (virtualKey != cedev::kSoftKey1 && virtualKey != cedev::kSoftKey2)
        return nullptr;
    auto it = table.softKeyBars.find(active);
    if (it == table.softKeyBars.end())
        return nullptr;
    auto bar = table.FindLocked(it->second);
    return bar && bar->Visible() ? bar->handle : nullptr;
}

}  // namespace

// Keys go to the focus window when it lies in the active window, else to the
// active window itself; nothing to a window that is disabled or inside one.
void OnKey(const cedev::KeyEvent& event)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    HWND active = ToHwnd(event.window);
    HWND target = table.IsWithinLocked(table.focus, active) ? table.focus : active;
    if (HWND bar = SoftKeyBarLocked(table, active, event.virtualKey))
        target = bar;
    auto window = table.FindLocked(target);
    if (!window || !table.TakesInputLocked(*window))
        return;
    const LPARAM lParam = event.down ? 1 : static_cast<LPARAM>(0xC0000001u);
    window->queue->PostInputLocked(
        MakeMessage(target, event.down ? WM_KEYDOWN : WM_KEYUP, event.virtualKey, lParam));
}

}  // namespace ce
