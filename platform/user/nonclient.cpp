// The non-client area: a window's frame (WS_BORDER, WS_DLGFRAME,
// WS_EX_DLGMODALFRAME, WS_EX_CLIENTEDGE) and its scroll bars (WS_VSCROLL,
// WS_HSCROLL), which the window manager lays out from the styles alone and
// draws on WM_NCPAINT. The device draws no caption bar: a window's title is
// shown by the shell's taskbar, so WS_CAPTION gives a window only its frame.
// No WM_NCCALCSIZE is sent; the client area follows from the styles.
#include "user/user_internal.h"

#include <ce/gdi.h>

#include <algorithm>

namespace ce {

namespace {

int FrameWidth(DWORD style, DWORD exStyle)
{
    int width = 0;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        width += GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        width += GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        width += GetSystemMetrics(SM_CXEDGE);
    return width;
}

void Fill(HDC dc, const RECT& r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

RECT Inset(const RECT& r, int by)
{
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The frame in the device's look: a one-pixel line of the window frame's
// colour, then the dialog frame's face or the client edge's window colour.
void DrawFrame(HDC dc, RECT r, DWORD style, DWORD exStyle)
{
    const int line = GetSystemMetrics(SM_CXBORDER);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        DrawFrameBand(dc, r, line, COLOR_WINDOWFRAME);
        DrawFrameBand(dc, Inset(r, line), frame - line, COLOR_BTNFACE);
        r = Inset(r, frame);
    } else if (style & WS_BORDER) {
        DrawFrameBand(dc, r, line, COLOR_WINDOWFRAME);
        r = Inset(r, line);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        const int edge = GetSystemMetrics(SM_CXEDGE);
        DrawFrameBand(dc, r, line, COLOR_BTNSHADOW);
        DrawFrameBand(dc, Inset(r, line), edge - line, COLOR_WINDOW);
    }
}

}  // namespace

void DrawFrameBand(HDC dc, const RECT& outer, int width, int colour)
{
    const RECT sides[] = {
        {outer.left, outer.top, outer.right, outer.top + width},
        {outer.left, outer.bottom - width, outer.right, outer.bottom},
        {outer.left, outer.top + width, outer.left + width, outer.bottom - width},
        {outer.right - width, outer.top + width, outer.right, outer.bottom - width},
    };
    for (const RECT& side : sides)
        Fill(dc, side, colour);
}

RECT FrameInsets(DWORD style, DWORD exStyle)
{
    const int frame = FrameWidth(style, exStyle);
    RECT insets{frame, frame, frame, frame};
    if (style & WS_VSCROLL)
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

RECT Window::Insets() const
{
    if (!(style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL)) &&
        !(exStyle & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)))
        return {0, 0, 0, 0};
    return FrameInsets(style, exStyle);
}

RECT Window::ClientRect() const
{
    const RECT insets = Insets();
    return {0, 0, std::max(0, Width() - insets.left - insets.right),
            std::max(0, Height() - insets.top - insets.bottom)};
}

POINT Window::ClientPlacement() const
{
    const RECT insets = Insets();
    return {rect.left + insets.left, rect.top + insets.top};
}

// The default handling of WM_NCPAINT: the frame, then the scroll bars and
// the box between them.
void PaintNonClient(HWND handle)
{
    DWORD style, exStyle;
    RECT whole;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return;
        style = window->style;
        exStyle = window->exStyle;
        whole = {0, 0, window->Width(), window->Height()};
    }
    if (!(style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL)) &&
        !(exStyle & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)))
        return;
    HDC dc = GetWindowDC(handle);
    if (!dc)
        return;
    DrawFrame(dc, whole, style, exStyle);
    DrawScrollBars(handle, dc);
    ReleaseDC(handle, dc);
}

}  // namespace ce
