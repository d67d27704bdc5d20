// The process's windows by handle, and the process-wide window state that the
// platform keeps per input context: the active window, the focus and the
// capture. All under KernelLock.
#pragma once

#include "user/window.h"

#include <map>

namespace ce {

class WindowTable {
public:
    static WindowTable& Instance();

    std::shared_ptr<Window> FindLocked(HWND handle) const;
    std::shared_ptr<Window> Find(HWND handle) const;
    void AddLocked(std::shared_ptr<Window> window);
    void RemoveLocked(HWND handle);
    // A window's children in z-order, the top first; every top-level window
    // of the process for a null parent.
    std::vector<std::shared_ptr<Window>> ChildrenLocked(HWND parent) const;
    // Moves a child in its parent's z-order: below `insertAfter`, or to the
    // top (HWND_TOP, HWND_TOPMOST) or the bottom (HWND_BOTTOM).
    void ReorderChildLocked(Window& child, HWND insertAfter);
    // The top-level windows that `owner` owns.
    std::vector<std::shared_ptr<Window>> OwnedLocked(HWND owner) const;
    // The windows that `threadId` created.
    std::vector<std::shared_ptr<Window>> OfThreadLocked(DWORD threadId) const;

    // The top-level window that holds `window` (itself for a top-level one).
    std::shared_ptr<Window> TopLevelLocked(std::shared_ptr<Window> window) const;
    // Screen position of the window's top-left corner, its frame included.
    POINT WindowOriginLocked(const Window& window) const;
    // Screen position of the window's client (0, 0).
    POINT ScreenOriginLocked(const Window& window) const;
    // Where the window's client (0, 0) lies in its top-level window's buffer.
    POINT BufferOriginLocked(const Window& window) const;
    // The window's client area in buffer pixels, cut by every ancestor.
    RECT BufferClipLocked(const Window& window) const;
    // The whole window (frame and scroll bars too) in buffer pixels, cut by
    // every ancestor's client area.
    RECT BufferWindowClipLocked(const Window& window) const;
    // The window and all its ancestors are visible.
    bool ShowingLocked(const Window& window) const;
    // The window and all its ancestors are enabled: it may take the pen and keys.
    bool TakesInputLocked(const Window& window) const;
    // Whether `a` is painted before `b`: a parent before what lies in it,
    // a sibling lower in z-order before a higher one.
    bool PaintsBeforeLocked(HWND a, HWND b) const;
    // `window` is `ancestor` or lies inside it.
    bool IsWithinLocked(HWND window, HWND ancestor) const;
    // The deepest visible and enabled child of `top` under a screen point,
    // the highest in z-order where siblings overlap; `top` when none is.
    std::shared_ptr<Window> ChildAtLocked(std::shared_ptr<Window> top, POINT screen) const;

    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND penTarget = nullptr;  // holds the pen from a down to its up
    // Soft-key bars by the window that owns them: the device's soft keys go
    // to the active window's bar while it shows.
    std::map<HWND, HWND> softKeyBars;

private:
    std::map<HWND, std::shared_ptr<Window>> windows_;
};

}  // namespace ce
