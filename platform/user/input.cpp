// Events from the device server, on the connection's reader thread: posted
// and sent messages from other processes, activation changes, pen and keys.
// And the injection of input, for tests and the command-line tool.
#include "kernel/clock.h"
#include "user/device_connection.h"
#include "user/message_marshalling.h"
#include "user/message_transfer.h"
#include "user/user_internal.h"
#include "user/window_dump.h"

#include <ce/cedev.h>
#include <ce/kernel.h>

#include <unistd.h>

#include <cstring>

namespace ce {

namespace {

template <class T>
T As(const std::vector<char>& body)
{
    T record;
    std::memcpy(&record, body.data(), sizeof(T));
    return record;
}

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

}  // namespace

void OnDeviceEvent(cedev::MessageId id, const std::vector<char>& body, std::vector<int>& fds)
{
    switch (id) {
    case cedev::MessageId::WindowDumpQueryEvent:
        if (!fds.empty()) {
            OnWindowDumpQuery(As<cedev::WindowDumpQueryEvent>(body), fds.front());
            fds.front() = -1;  // the answer closes it
        }
        return;
    case cedev::MessageId::PostedMessageEvent:
        return OnPosted(As<cedev::PostedMessageEvent>(body));
    case cedev::MessageId::IncomingSendEvent:
        return OnIncomingSend(As<cedev::IncomingSendEvent>(body), fds);
    case cedev::MessageId::SendResultEvent: {
        auto event = As<cedev::SendResultEvent>(body);
        std::lock_guard guard(KernelLock());
        return CompleteRemoteSendLocked(event.sendId, static_cast<LRESULT>(event.result), event.delivered != 0);
    }
    case cedev::MessageId::ActivationEvent:
        return ApplyActivationChange(As<cedev::ActivationEvent>(body).activation);
    case cedev::MessageId::PenEvent:
        return OnPen(As<cedev::PenEvent>(body));
    case cedev::MessageId::KeyEvent:
        return OnKey(As<cedev::KeyEvent>(body));
    case cedev::MessageId::IdleQueryEvent:
        return OnIdleQuery(As<cedev::IdleQueryEvent>(body));
    case cedev::MessageId::ProcessExitEvent:
        return OnProcessExit(As<cedev::ProcessExitEvent>(body));
    case cedev::MessageId::RotationEvent:
        return OnRotation(As<cedev::RotationEvent>(body));
    default:
        return;
    }
}

}  // namespace ce

using namespace ce;

CE_API HWND CeInjectPen(int x, int y, BOOL down)
{
    auto reply = DeviceConnection::Get().Call<cedev::InjectPenReply>(cedev::InjectPen{x, y, down ? 1u : 0u});
    return ToHwnd(reply.window);
}

CE_API HWND CeInjectKey(UINT virtualKey, BOOL down)
{
    auto reply = DeviceConnection::Get().Call<cedev::InjectKeyReply>(cedev::InjectKey{virtualKey, down ? 1u : 0u});
    return ToHwnd(reply.window);
}

CE_API void CeWaitIdle(void)
{
    DeviceConnection::Get().Call<cedev::SyncReply>(cedev::Sync{});
}

CE_API const WORD* CeScreenPixels(int* width, int* height)
{
    DeviceConnection& device = DeviceConnection::Get();
    if (width)
        *width = device.ScreenWidth();
    if (height)
        *height = device.ScreenHeight();
    return device.Screen();
}

namespace {

void DrainQueue()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

// Steps the manual clock to each timer due on the way, so that every period
// of a timer is seen as it would be in real time, and runs the queue until
// it is idle after each step.
CE_API void CeRunUntilIdle(DWORD milliseconds)
{
    if (DeviceConnection::IfConnected())
        CeWaitIdle();
    auto queue = CurrentQueue();
    const DWORD target = GetTickCount() + milliseconds;
    DrainQueue();
    for (;;) {
        const DWORD now = GetTickCount();
        if (!Clock::Instance().IsManual() || TickReached(now, target))
            break;
        std::optional<DWORD> due;
        {
            std::lock_guard guard(KernelLock());
            due = queue->EarliestDueLocked();
        }
        DWORD step = target - now;
        if (due && TickReached(*due, now + 1) && !TickReached(*due, target))
            step = *due - now;
        CeClockAdvance(step);
        DrainQueue();
    }
}
