// Following the pen on a scroll bar. A press on an arrow, or on the track
// beside the thumb, scrolls at once and again while the pen stays there
// (after kFirstRepeat, then every kRepeat, on the window manager's timers,
// so the manual clock steps them too); a press on the thumb drags it. The
// loop holds the capture and lets every other message through, as the
// platform's own tracking loop does, and the program hears each step as
// WM_VSCROLL or WM_HSCROLL, SB_ENDSCROLL last.
#include "user/scroll_bar.h"

#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/gdi.h>

namespace ce {

namespace {

// The timer the loop repeats with, on the tracked window: an id above those
// programs choose for their own timers.
constexpr UINT_PTR kRepeatTimer = 0xFFFC;
constexpr UINT kFirstRepeat = 400;  // milliseconds the pen rests before the first repeat
constexpr UINT kRepeat = 100;       // milliseconds between the repeats after it

enum class Part { None, First, Second, PageBefore, PageAfter, Thumb };

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int AlongBar(POINT p, bool vertical)
{
    return vertical ? p.y : p.x;
}

class Tracker {
public:
    Tracker(HWND window, int bar) : window_(window), bar_(bar) {}

    bool Prepare();
    Part PartAt(POINT screen) const;
    void Press(POINT screen);
    void Run();
    void Release();

private:
    ScrollBarState State() const;
    ScrollBarLayout Layout() const { return LayOutScrollBar(screen_, vertical_, State()); }
    void Notify(WORD code, int pos = 0) const;
    void SetTracking(bool on, int trackPos) const;
    void DragThumb();
    bool Step(const MSG& msg);

    HWND window_;     // the window whose bar it is, or the control
    int bar_;         // SB_HORZ, SB_VERT or SB_CTL
    HWND notified_ = nullptr;  // who hears WM_VSCROLL or WM_HSCROLL
    LPARAM control_ = 0;       // the control for SB_CTL, else null
    bool vertical_ = true;
    RECT screen_{};   // the bar on the screen
    Part part_ = Part::None;
    int grab_ = 0;    // pixels from the thumb's leading edge to the pen
    POINT pen_{};     // where the pen is now, on the screen
};

// Where the bar lies on the screen, and who hears of it: a window hears of
// its own bars, a control's parent of the control.
bool Tracker::Prepare()
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    auto window = table.FindLocked(window_);
    if (!window)
        return false;
    if (bar_ == SB_CTL) {
        const POINT origin = table.ScreenOriginLocked(*window);
        const RECT client = window->ClientRect();
        screen_ = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        vertical_ = (window->style & SBS_VERT) != 0;
        notified_ = window->parent ? window->parent : window->owner;
        control_ = reinterpret_cast<LPARAM>(window_);
        return notified_ != nullptr;
    }
    const POINT origin = table.WindowOriginLocked(*window);
    const RECT r = ScrollBarRectLocked(*window, bar_);
    screen_ = {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
    vertical_ = bar_ == SB_VERT;
    notified_ = window_;
    return true;
}

ScrollBarState Tracker::State() const
{
    std::lock_guard guard(KernelLock());
    auto w = WindowTable::Instance().FindLocked(window_);
    return w ? w->scroll[bar_] : ScrollBarState{};
}

// Grey arrows and a bar without a thumb take no pen.
Part Tracker::PartAt(POINT p) const
{
    const ScrollBarState s = State();
    const ScrollBarLayout l = LayOutScrollBar(screen_, vertical_, s);
    if (Inside(l.first, p))
        return ArrowEnabled(s, ESB_DISABLE_LTUP) ? Part::First : Part::None;
    if (Inside(l.second, p))
        return ArrowEnabled(s, ESB_DISABLE_RTDN) ? Part::Second : Part::None;
    if (l.thumb.right <= l.thumb.left || !Inside(l.track, p))
        return Part::None;
    if (Inside(l.thumb, p))
        return Part::Thumb;
    const bool before = vertical_ ? p.y < l.thumb.top : p.x < l.thumb.left;
    return before ? Part::PageBefore : Part::PageAfter;
}

void Tracker::Notify(WORD code, int pos) const
{
    SendMessageW(notified_, vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), control_);
}

void Tracker::SetTracking(bool on, int trackPos) const
{
    {
        std::lock_guard guard(KernelLock());
        auto w = WindowTable::Instance().FindLocked(window_);
        if (!w)
            return;
        w->scroll[bar_].tracking = on;
        w->scroll[bar_].trackPos = trackPos;
    }
    RedrawScrollBar(window_, bar_);
    if (bar_ == SB_CTL)
        UpdateWindow(window_);
}

WORD CodeOf(Part part)
{
    switch (part) {
    case Part::First:
        return SB_LINEUP;
    case Part::Second:
        return SB_LINEDOWN;
    case Part::PageBefore:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

void Tracker::Press(POINT screen)
{
    pen_ = screen;
    part_ = PartAt(screen);
    if (part_ == Part::None)
        return;
    SetCapture(window_);
    if (part_ == Part::Thumb) {
        const RECT thumb = Layout().thumb;
        grab_ = AlongBar(screen, vertical_) - AlongBar({thumb.left, thumb.top}, vertical_);
        SetTracking(true, State().pos);
        return;
    }
    // The timer runs from the press, however long the program takes to answer.
    SetTimer(window_, kRepeatTimer, kFirstRepeat, nullptr);
    Notify(CodeOf(part_));
}

// The program hears each new position the thumb takes on its way.
void Tracker::DragThumb()
{
    const ScrollBarState s = State();
    const ScrollBarLayout l = LayOutScrollBar(screen_, vertical_, s);
    const int offset = AlongBar(pen_, vertical_) - grab_ - AlongBar({l.track.left, l.track.top}, vertical_);
    const int pos = PositionAtThumbOffset(l, s, offset);
    if (pos == s.trackPos)
        return;
    SetTracking(true, pos);
    Notify(SB_THUMBTRACK, pos);
}

POINT ScreenPoint(HWND window, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

// One message of the loop; false once the pen is lifted. A repeat waits
// while the pen is off the part it pressed, or the thumb has reached it.
bool Tracker::Step(const MSG& msg)
{
    if (msg.hwnd == window_ && msg.message == WM_TIMER && msg.wParam == kRepeatTimer) {
        SetTimer(window_, kRepeatTimer, kRepeat, nullptr);
        if (PartAt(pen_) == part_)
            Notify(CodeOf(part_));
        return true;
    }
    if (msg.hwnd == window_ && msg.message == WM_MOUSEMOVE) {
        pen_ = ScreenPoint(window_, msg.lParam);
        if (part_ == Part::Thumb)
            DragThumb();
        return true;
    }
    if (msg.hwnd == window_ && msg.message == WM_LBUTTONUP)
        return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Tracker::Run()
{
    MSG msg;
    while (GetCapture() == window_ && IsWindow(window_)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            return;
        }
        if (got < 0 || !Step(msg))
            return;
    }
}

// A dragged thumb lands where it was let go; SB_ENDSCROLL comes last.
void Tracker::Release()
{
    KillTimer(window_, kRepeatTimer);
    if (!IsWindow(window_))
        return;
    if (part_ == Part::Thumb) {
        const int end = State().trackPos;
        Notify(SB_THUMBPOSITION, end);
        SetTracking(false, end);
    }
    Notify(SB_ENDSCROLL);
    if (GetCapture() == window_)
        ReleaseCapture();
}

}  // namespace

void TrackScrollBar(HWND window, int bar, POINT screen)
{
    Tracker tracker(window, bar);
    if (!tracker.Prepare() || tracker.PartAt(screen) == Part::None)
        return;
    tracker.Press(screen);
    tracker.Run();
    tracker.Release();
}

void TrackWindowScrollBar(HWND window, int hit, POINT screen)
{
    if (hit == HTVSCROLL || hit == HTHSCROLL)
        TrackScrollBar(window, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
}

}  // namespace ce
