// What a process knows of one of its own windows. Every field that can change
// is guarded by KernelLock, which the message queues share, so that a queue
// can look at paint state while it decides what to retrieve.
#pragma once

#include "user/message_queue.h"

#include <ce/user.h>

#include <memory>
#include <string>
#include <vector>

namespace ce {

struct WindowClass {
    WNDCLASSW info{};
    std::u16string name;
    ATOM atom = 0;
    mutable std::vector<BYTE> extra;  // cbClsExtra bytes; guarded by KernelLock
};

// A top-level window's backing buffer, mapped from the descriptor the device
// server sent.
class MappedBuffer {
public:
    MappedBuffer(int fd, int width, int height);  // takes the descriptor
    ~MappedBuffer();
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    uint16_t* Pixels() const { return static_cast<uint16_t*>(data_); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    int width_;
    int height_;
};

// One scroll bar: a window's horizontal or vertical one, or a "ScrollBar"
// control's. A window's bars start at 0 to 100, as the platform's do.
struct ScrollBarState {
    bool exists = false;  // the window had the bar's style or was given the bar
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    UINT disabledArrows = 0;  // ESB_ flags that EnableScrollBar set
    bool tracking = false;    // the pen drags the thumb
    int trackPos = 0;         // where the dragged thumb stands

    // The last position the thumb can take: max - max(page - 1, 0).
    int LastPosition() const;
    // There is somewhere to scroll to.
    bool Scrolls() const { return LastPosition() > min; }
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<MessageQueue> queue;  // the creating thread's
    DWORD threadId = 0;
    std::shared_ptr<const WindowClass> windowClass;
    HWND parent = nullptr;  // null for a top-level window
    HWND owner = nullptr;   // a top-level window's owner (itself top-level), or null

    // Guarded by KernelLock.
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // screen pixels for a top-level window, parent client pixels for a child
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    std::vector<BYTE> extra;        // cbWndExtra bytes
    std::vector<HWND> children;     // in z-order, the top first
    std::u16string text;  // the window name, or title
    RECT update{};  // the update region, kept as its bounding rectangle
    bool erase = false;
    bool destroyed = false;
    std::shared_ptr<MappedBuffer> buffer;  // top-level windows only
    // Earlier buffers stay mapped while the window lives: a device context or
    // surface made before a resize may still point into them.
    std::vector<std::shared_ptr<MappedBuffer>> retired;
    RECT damage{};  // buffer pixels drawn through device contexts, not yet reported

    bool frameDirty = false;  // the frame and scroll bars wait for WM_NCPAINT
    ScrollBarState scroll[3];  // by SB_HORZ, SB_VERT and SB_CTL
    DWORD shellSizing = 0;    // SHIDIF_* sizing of a full-screen dialog, kept for rotation

    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // What the frame and scroll bars take from each side, in pixels.
    RECT Insets() const;
    // The client area's size, at (0, 0).
    RECT ClientRect() const;
    // Where the client area lies: on the screen for a top-level window, in
    // the parent's client area for a child.
    POINT ClientPlacement() const;
};

}  // namespace ce
