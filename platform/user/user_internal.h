// What the window manager's files share among themselves.
#pragma once

#include "protocol/protocol.h"
#include "user/window_table.h"

#include <functional>

namespace ce {

class DeviceConnection;

inline HWND ToHwnd(uint64_t handle)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}
inline uint64_t FromHwnd(HWND window)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window));
}

// messages.cpp
// Runs one message sent to the calling thread and answers its sender.
void DeliverSent(const std::shared_ptr<SentMessage>& message);
// Answers a sent message that will never be handled (its receiver ended):
// result 0, and the sender learns that it was not delivered.
void AnswerUndelivered(const std::shared_ptr<SentMessage>& message);
// Handles every message sent to the calling thread that waits now.
void ProcessSentMessages(MessageQueue& queue);
// Runs `action` on the thread of `window`: at once on that thread, queued as a
// sent notification (nobody waits) on any other. False when the thread has
// ended and will never run it.
bool RunOnWindowThread(const std::shared_ptr<Window>& window, std::function<LRESULT()> action);
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The results of sends to other processes, by send id; under KernelLock.
void CompleteRemoteSendLocked(uint64_t sendId, LRESULT result, bool delivered);

// key_state.cpp
// Keeps the calling thread's key state up to date with a key message it retrieved.
void NoteKeyMessage(const MSG& msg);

// activation.cpp
void ApplyActivationChange(const cedev::ActivationChange& change);

// window_text.cpp
// What the device knows of any window, through the request of that name.
cedev::WindowInfoReply WindowInfo(DeviceConnection& device, HWND window);
// The default handling of WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
LRESULT DefaultTextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// paint.cpp
// Reports the buffer pixels drawn through device contexts of a top-level window.
void FlushDamage(HWND topLevel);
// Adds a rectangle of the window's client area to its update region, and to
// those of the children it covers unless the window clips its children
// (WS_CLIPCHILDREN), as the platform's InvalidateRect does. The frames of
// the children reached are redrawn too.
void InvalidateLocked(Window& window, const RECT& clientRect, bool erase);

// ctlcolor.cpp
// The WM_CTLCOLOR* messages, whose numbers run from WM_CTLCOLORMSGBOX to
// WM_CTLCOLORSTATIC without a gap.
constexpr bool IsControlColourMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}
// DefWindowProc's answer to a WM_CTLCOLOR* message: the system's colours set
// in `dc` (when given) and the system's brush.
HBRUSH DefaultControlColours(HDC dc, UINT message);
// What a predefined control draws its background with: the brush its parent
// answers to `message` (WM_CTLCOLORSTATIC and the like, which may also set
// the colours of `dc`), or the system's default for that kind of control.
HBRUSH ControlBrush(HWND control, HDC dc, UINT message);

// nonclient.cpp
// What a frame and scroll bars of these styles take from each side.
RECT FrameInsets(DWORD style, DWORD exStyle);
// The default handling of WM_NCPAINT.
void PaintNonClient(HWND window);
// A band `width` pixels wide just inside `outer`, in the system colour `colour`.
void DrawFrameBand(HDC dc, const RECT& outer, int width, int colour);

// scroll_bar_draw.cpp
// Draws the window's scroll bars (WS_VSCROLL, WS_HSCROLL) inside its frame,
// through a device context on the whole window.
void DrawScrollBars(HWND window, HDC windowDc);
// Which of the window's bars (HTVSCROLL, HTHSCROLL, or 0 for none) lies
// under a point in window coordinates.
int ScrollBarHitLocked(const Window& window, POINT inWindow);

// scroll_bar_track.cpp
// Follows the pen from a press on one of the window's bars (HTVSCROLL or
// HTHSCROLL) at `screen` until it is lifted: DefWindowProc's handling of
// WM_NCLBUTTONDOWN.
void TrackWindowScrollBar(HWND window, int hit, POINT screen);

}  // namespace ce

namespace ce {
// classes.cpp
std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR name);
// Adds a class that RegisterClassW has checked, or a predefined one.
ATOM AddWindowClass(const WNDCLASSW& windowClass);
}  // namespace ce
