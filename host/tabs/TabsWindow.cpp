// The tab strip: one coloured band per plugin at the screen's edge. A tap or
// a key selects a band and asks the content window to become idle; the
// 10 ms poll then completes the switch. Painting goes through an off-screen
// buffer and one blit.
#include "TabsWindow.h"

#include "GdiplusBinding.h"
#include "ProcessorHandOver.h"
#include "RegistryLayout.h"
#include "Shapes.h"
#include "WindowMessages.h"

#include <ce/gdi.h>
#include <ce/kernel.h>
#include <ce/user.h>

#include <cmath>

namespace vantoro {

namespace {

// The timer that polls the panel-idle event while a switch is pending.
constexpr UINT_PTR kSwitchTimer = 1;
constexpr UINT kSwitchPollMs = 10;

// Every band darkens to the left and lightens to the right; the selected one
// also gets an opaque white highlight fading out to the right.
constexpr ARGB kShadeLeft = 0x7F000000;
constexpr ARGB kShadeRight = 0x7FFFFFFF;
constexpr ARGB kHighlightLeft = 0xFFFFFFFF;
constexpr ARGB kHighlightRight = 0x7F000000;
// The dashed outline, centred on the strip's edges. Its gaps are filled with
// the background colour, a black that is not quite black.
constexpr int kOutlineWidth = 4;
constexpr COLORREF kOutlineColour = 0x000000;
constexpr COLORREF kOutlineGapColour = 0x000001;
// Without plugins the strip shows one flat band of this grey.
constexpr COLORREF kEmptyStripColour = 0x808080;

// The first row of band index of count bands over height rows; the bands
// tile the strip exactly.
INT BandTop(INT index, INT count, INT height)
{
    return static_cast<INT>(std::trunc(static_cast<double>(index) * height / count));
}

// The first half of a page switch: a hidden panel is idle at once; a shown
// one is asked to close its page and signals the event when it has.
void RequestSwitch(TabStripHost& host)
{
    if (!IsWindowVisible(host.ContentWindow())) {
        SetEvent(host.PanelIdleEvent());
    } else {
        ResetEvent(host.PanelIdleEvent());
        SendMessageW(host.ContentWindow(), UM_CONTENT_CLOSE, 1, 1);
    }
}

void RepaintNow(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// -- Painting ---------------------------------------------------------------

// With bands the strip paints its laid-out size. Without any, that size may
// be unset or left from an earlier host, so it paints its window as it is.
SIZE PaintSize(const TabStrip& strip, HWND window)
{
    if (strip.tabCount > 0)
        return {strip.stripWidth, strip.stripHeight};
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

}  // namespace

void TabStrip::ReleasePaintBuffer()
{
    if (!paintBuffer)
        return;
    SelectObject(paintBuffer, paintBufferDefault);
    DeleteObject(paintBitmap);
    DeleteDC(paintBuffer);
    paintBuffer = nullptr;
    paintBitmap = nullptr;
    paintBufferDefault = nullptr;
    paintSize = {};
}

// Without memory for the context or the bitmap the strip keeps what it
// showed until a later paint.
bool TabStrip::EnsurePaintBuffer(SIZE size)
{
    if (paintBuffer && paintSize.cx == size.cx && paintSize.cy == size.cy)
        return true;
    ReleasePaintBuffer();
    HDC screen = GetDC(nullptr);
    HDC buffer = CreateCompatibleDC(screen);
    HBITMAP bitmap = buffer ? CreateCompatibleBitmap(screen, size.cx, size.cy) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!bitmap) {
        if (buffer)
            DeleteDC(buffer);
        return false;
    }
    paintBuffer = buffer;
    paintBitmap = bitmap;
    paintBufferDefault = SelectObject(buffer, bitmap);
    paintSize = size;
    return true;
}

namespace {

void FillFlat(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A horizontal gradient over rect. Without GDI+ (graphics null) or without
// its brush there is nothing to fill with.
void FillGradient(GpGraphics* graphics, const RECT& rect, ARGB left, ARGB right)
{
    if (!graphics)
        return;
    const GpPointF from{0, static_cast<REAL>(rect.top)};
    const GpPointF to{static_cast<REAL>(rect.right), static_cast<REAL>(rect.top)};
    GpLineGradient* brush = nullptr;
    if (GdipCreateLineBrush(&from, &to, left, right, WrapModeTile, &brush) != Ok || !brush)
        return;
    GdipFillRectangle(graphics, brush, static_cast<REAL>(rect.left), static_cast<REAL>(rect.top),
                      static_cast<REAL>(rect.right - rect.left), static_cast<REAL>(rect.bottom - rect.top));
    GdipDeleteBrush(brush);
}

void PaintBands(const TabStrip& strip, HDC dc, GpGraphics* graphics)
{
    const std::vector<CVantoroPlugin*>& plugins = strip.Host().Plugins();
    const INT count = strip.tabCount;
    for (INT i = 0; i < count && static_cast<size_t>(i) < plugins.size(); ++i) {
        const RECT band{0, BandTop(i, count, strip.stripHeight), strip.stripWidth,
                        BandTop(i + 1, count, strip.stripHeight)};
        const CVantoroPlugin* plugin = plugins[static_cast<size_t>(i)];
        const COLORREF colour = plugin ? plugin->Color : 0;
        const bool selected = i == strip.selectedTab;
        FillFlat(dc, band, selected ? ShadeColor(colour, kHighlightShade) : colour);
        FillGradient(graphics, band, kShadeLeft, kShadeRight);
        if (selected)
            FillGradient(graphics, band, kHighlightLeft, kHighlightRight);
    }
}

void PaintOutline(HDC dc, SIZE size)
{
    HPEN pen = CreatePen(PS_DASH, kOutlineWidth, kOutlineColour);
    HGDIOBJ previous = SelectObject(dc, pen);
    SetBkColor(dc, kOutlineGapColour);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, size.cx, 0);
    LineTo(dc, size.cx, size.cy);
    LineTo(dc, 0, size.cy);
    LineTo(dc, 0, 0);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void OnPaint(TabStrip& strip, HWND window)
{
    const SIZE size = PaintSize(strip, window);
    const bool buffered = strip.EnsurePaintBuffer(size);
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(window, &paint);
    if (!buffered) {
        EndPaint(window, &paint);
        return;
    }
    GpGraphics* graphics = nullptr;
    SmoothingMode previous = SmoothingModeDefault;
    if (GdipCreateFromHDC(strip.paintBuffer, &graphics) == Ok && graphics) {
        GdipGetSmoothingMode(graphics, &previous);
        GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    }
    if (strip.tabCount > 0) {
        PaintBands(strip, strip.paintBuffer, graphics);
    } else {
        const RECT all{0, 0, size.cx, size.cy};
        FillFlat(strip.paintBuffer, all, kEmptyStripColour);
    }
    if (graphics) {
        GdipSetSmoothingMode(graphics, previous);
        GdipDeleteGraphics(graphics);
    }
    PaintOutline(strip.paintBuffer, size);
    BitBlt(target, 0, 0, size.cx, size.cy, strip.paintBuffer, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    HandOverProcessor();
}

// -- Input and messages -----------------------------------------------------

LRESULT OnLayout(TabStrip& strip, HWND window)
{
    const TabStripHost& host = strip.Host();
    strip.tabCount = static_cast<INT>(host.Plugins().size());
    strip.selectedTab = -1;
    if (strip.tabCount == 0)
        return 1;  // the strip keeps its creation size and place
    strip.stripWidth = host.Layout().tabStripWidth;
    strip.stripHeight = host.Layout().panelHeight;
    const int x =
        host.Settings().tabAlignment == kTabAlignmentRight ? GetSystemMetrics(SM_CXSCREEN) - strip.stripWidth : 0;
    const int y = (host.Layout().usableHeight - strip.stripHeight) / 2;
    MoveWindow(window, x, y, strip.stripWidth, strip.stripHeight, FALSE);
    return kPrivateMessageDefault;
}

// The band under row y: the one whose rows, as painted, contain it. A strip
// without bands has nothing to tap.
INT BandAt(const TabStrip& strip, INT y)
{
    if (strip.tabCount <= 0)
        return -1;
    INT index = 0;
    while (index + 1 < strip.tabCount && BandTop(index + 1, strip.tabCount, strip.stripHeight) <= y)
        ++index;
    return index;
}

void OnTap(TabStrip& strip, HWND window, LPARAM lParam)
{
    TabStripHost& host = strip.Host();
    const INT index = BandAt(strip, GET_Y_LPARAM(lParam));
    if (index < 0)
        return;
    if (index == strip.selectedTab) {
        RequestSwitch(host);
        host.HidePanel();
        strip.selectedTab = -1;
    } else {
        strip.selectedTab = index;
        RequestSwitch(host);
        SetTimer(window, kSwitchTimer, kSwitchPollMs, nullptr);
    }
    RepaintNow(window);
}

void OnKey(TabStrip& strip, HWND window, WPARAM key)
{
    if (key == VK_UP && strip.selectedTab > 0)
        --strip.selectedTab;
    else if (key == VK_DOWN && strip.selectedTab < strip.tabCount - 1)
        ++strip.selectedTab;
    else
        return;
    RepaintNow(window);
    RequestSwitch(strip.Host());
    SetTimer(window, kSwitchTimer, kSwitchPollMs, nullptr);
}

LRESULT OnOpen(TabStrip& strip, HWND window, LPARAM index)
{
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    strip.selectedTab = static_cast<INT>(index);
    RequestSwitch(strip.Host());
    SetTimer(window, kSwitchTimer, kSwitchPollMs, nullptr);
    RepaintNow(window);
    return 0;
}

// The second half of a page switch, once the panel is idle.
void OnTimer(TabStrip& strip, HWND window)
{
    TabStripHost& host = strip.Host();
    if (WaitForSingleObject(host.PanelIdleEvent(), 0) != WAIT_OBJECT_0)
        return;
    KillTimer(window, kSwitchTimer);
    ResetEvent(host.PanelIdleEvent());
    host.SwitchToPage(strip.selectedTab);
}

LRESULT OnCanStep(const TabStrip& strip, LPARAM step)
{
    const INT target = strip.selectedTab + static_cast<INT>(step);
    return target >= 0 && target < strip.tabCount ? 1 : 0;
}

void OnClear(TabStrip& strip, HWND window)
{
    strip.selectedTab = -1;
    InvalidateRect(window, nullptr, TRUE);
    HandOverProcessor();
}

// The messages that need the strip's state; the others are handled without it.
LRESULT StripMessage(TabStrip& strip, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_TABS_LAYOUT:
        return OnLayout(strip, window);
    case UM_TABS_OPEN:
        return OnOpen(strip, window, lParam);
    case UM_TABS_CANSTEP:
        return OnCanStep(strip, lParam);
    case UM_TABS_CLEAR:
        OnClear(strip, window);
        return kPrivateMessageDefault;
    case WM_PAINT:
        OnPaint(strip, window);
        break;
    case WM_LBUTTONDOWN:
        OnTap(strip, window, lParam);
        break;
    case WM_KEYDOWN:
        OnKey(strip, window, wParam);
        break;
    case WM_TIMER:
        OnTimer(strip, window);
        break;
    case WM_DESTROY:
        strip.ReleasePaintBuffer();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK TabsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
    case WM_SETTINGCHANGE:
        HandOverProcessor();
        break;
    case WM_ERASEBKGND:
        return 0;  // every paint covers the whole strip
    default:
        break;
    }
    // Null during the creation messages, before the owner has stored it.
    if (auto* strip = reinterpret_cast<TabStrip*>(GetWindowLongPtrW(window, GWL_USERDATA)))
        return StripMessage(*strip, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vantoro
