// The update region, WM_PAINT and device contexts on windows and the screen.
// A window's pixels are its top-level window's backing buffer; what device
// contexts draw is reported to the device server at ReleaseDC and EndPaint.
#include "gdi/window_dc.h"
#include "user/device_connection.h"
#include "user/user_internal.h"
#include "user/window_pixels.h"

#include <ce/errors.h>
#include <ce/kernel.h>

#include <sys/mman.h>

#include <algorithm>
#include <map>

namespace ce {

namespace {

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Union(const RECT& a, const RECT& b)
{
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RECT Intersection(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return Empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Offset(const RECT& r, POINT by)
{
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

bool IsZero(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// Screen device contexts: a private copy-on-write view of the framebuffer,
// so reads see the composed screen and writes never reach it.
struct ScreenView {
    void* data;
    size_t size;
};
std::map<HDC, ScreenView>& ScreenViews()
{
    static auto* views = new std::map<HDC, ScreenView>;
    return *views;
}
std::mutex g_screenLock;

HDC ScreenDC()
{
    DeviceConnection& device = DeviceConnection::Get();
    const size_t size = static_cast<size_t>(device.ScreenWidth()) * device.ScreenHeight() * 2;
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, device.ScreenFd(), 0);
    if (data == MAP_FAILED)
        return nullptr;
    WindowDcTarget target;
    target.buffer = PixelBuffer{data, device.ScreenWidth(), device.ScreenHeight(), device.ScreenWidth() * 2, 16};
    target.clip = {0, 0, device.ScreenWidth(), device.ScreenHeight()};
    HDC dc = CreateWindowDC(std::move(target));
    if (!dc) {
        munmap(data, size);
        return nullptr;
    }
    std::lock_guard guard(g_screenLock);
    ScreenViews()[dc] = {data, size};
    return dc;
}

bool ReleaseScreenDC(HDC dc)
{
    ScreenView view;
    {
        std::lock_guard guard(g_screenLock);
        auto it = ScreenViews().find(dc);
        if (it == ScreenViews().end())
            return false;
        view = it->second;
        ScreenViews().erase(it);
    }
    DeleteWindowDC(dc);
    munmap(view.data, view.size);
    return true;
}

// Under KernelLock: the pixels of a window and where its client area lies.
std::optional<WindowPixels> PixelsLocked(const Window& window)
{
    auto& table = WindowTable::Instance();
    auto top = table.TopLevelLocked(table.FindLocked(window.handle));
    if (!top || !top->buffer)
        return std::nullopt;
    WindowPixels pixels;
    pixels.buffer = PixelBuffer{top->buffer->Pixels(), top->buffer->Width(), top->buffer->Height(),
                                top->buffer->Width() * 2, 16};
    pixels.clientOrigin = table.BufferOriginLocked(window);
    pixels.visibleClip = Intersection(table.BufferClipLocked(window), {0, 0, top->buffer->Width(), top->buffer->Height()});
    if (!table.ShowingLocked(window))
        pixels.visibleClip = {0, 0, 0, 0};
    return pixels;
}

// The children a window's drawing may not cover (WS_CLIPCHILDREN) and the
// siblings above it it may not cover (WS_CLIPSIBLINGS). A device context
// clips to one rectangle, so drawing that reaches them is not held back;
// instead they are repainted after it, which leaves the same pixels.
std::vector<std::shared_ptr<Window>> ClippedAwayLocked(const Window& window)
{
    auto& table = WindowTable::Instance();
    std::vector<std::shared_ptr<Window>> covered;
    if (window.style & WS_CLIPCHILDREN)
        covered = table.ChildrenLocked(window.handle);
    if ((window.style & WS_CLIPSIBLINGS) && window.parent) {
        for (auto& sibling : table.ChildrenLocked(window.parent)) {
            if (sibling->handle == window.handle)
                break;  // the rest lie below it
            covered.push_back(sibling);
        }
    }
    return covered;
}

// Drawing over buffer pixels `drawn` repaints what should have clipped it.
void RepaintClippedAwayLocked(HWND handle, const RECT& drawn)
{
    auto& table = WindowTable::Instance();
    auto window = table.FindLocked(handle);
    if (!window)
        return;
    for (auto& other : ClippedAwayLocked(*window)) {
        if (!other->Visible())
            continue;
        const RECT hit = Intersection(drawn, table.BufferWindowClipLocked(*other));
        if (Empty(hit))
            continue;
        const POINT client = table.BufferOriginLocked(*other);
        if (!IsZero(other->Insets()))
            other->frameDirty = true;
        InvalidateLocked(*other, Offset(hit, {-client.x, -client.y}), true);
    }
}

// A device context on the window's client area cut to `clientClip`, or on
// the whole window with its frame.
HDC WindowDC(HWND handle, const RECT* clientClip, bool whole = false)
{
    WindowDcTarget target;
    {
        std::lock_guard guard(KernelLock());
        auto& table = WindowTable::Instance();
        auto window = table.FindLocked(handle);
        auto top = window ? table.TopLevelLocked(window) : nullptr;
        if (!window || !top)
            return nullptr;
        auto pixels = PixelsLocked(*window);
        if (pixels)
            target.buffer = pixels->buffer;
        target.origin = table.BufferOriginLocked(*window);
        RECT clip = table.BufferClipLocked(*window);
        if (whole) {
            const RECT insets = window->Insets();
            target.origin = {target.origin.x - insets.left, target.origin.y - insets.top};
            clip = table.BufferWindowClipLocked(*window);
        }
        target.clip = Intersection(clip, {0, 0, target.buffer.width, target.buffer.height});
        if (!table.ShowingLocked(*window))
            target.clip = {0, 0, 0, 0};  // a hidden window's drawing lands nowhere
        if (clientClip)
            target.clip = Intersection(target.clip, Offset(*clientClip, target.origin));
        std::weak_ptr<Window> weakTop = top;
        target.onDamage = [weakTop, handle](const RECT& r) {
            std::lock_guard guard(KernelLock());
            if (auto t = weakTop.lock())
                t->damage = Union(t->damage, r);
            RepaintClippedAwayLocked(handle, r);
        };
    }
    return CreateWindowDC(std::move(target));
}

// Sends WM_NCPAINT when the frame waits for it.
void PaintFrameIfDirty(HWND handle)
{
    bool dirty = false;
    {
        std::lock_guard guard(KernelLock());
        if (auto window = WindowTable::Instance().FindLocked(handle)) {
            dirty = window->frameDirty;
            window->frameDirty = false;
        }
    }
    if (dirty)
        SendMessageW(handle, WM_NCPAINT, 1, 0);
}

}  // namespace

void InvalidateLocked(Window& window, const RECT& clientRect, bool erase)
{
    const RECT area = Intersection(clientRect, window.ClientRect());
    if (!Empty(area)) {
        window.update = Union(window.update, area);
        window.erase = window.erase || erase;
    }
    if (!Empty(area) || window.frameDirty)
        window.queue->NeedsPaintLocked(window.handle);
    if (Empty(area) || (window.style & WS_CLIPCHILDREN))
        return;
    auto& table = WindowTable::Instance();
    for (auto& child : table.ChildrenLocked(window.handle)) {
        const RECT hit = Intersection(area, child->rect);
        if (!child->Visible() || Empty(hit))
            continue;
        const RECT insets = child->Insets();
        if (!IsZero(insets))
            child->frameDirty = true;
        InvalidateLocked(*child, Offset(hit, {-child->rect.left - insets.left, -child->rect.top - insets.top}), erase);
    }
}

void FlushDamage(HWND topLevel)
{
    RECT damage;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(topLevel);
        if (!window)
            return;
        damage = window->damage;
        window->damage = {0, 0, 0, 0};
    }
    if (!Empty(damage))
        DeviceConnection::Get().Notify(
            cedev::Damage{FromHwnd(topLevel), {damage.left, damage.top, damage.right, damage.bottom}});
}

std::optional<WindowPixels> GetWindowPixels(HWND handle)
{
    std::lock_guard guard(KernelLock());
    auto& table = WindowTable::Instance();
    auto window = table.FindLocked(handle);
    if (!window)
        return std::nullopt;
    auto pixels = PixelsLocked(*window);
    if (!pixels)
        return std::nullopt;
    const uint64_t top = FromHwnd(table.TopLevelLocked(window)->handle);
    pixels->onDamage = [top](const RECT& r) {
        DeviceConnection::Get().ReportDamage(cedev::Damage{top, {r.left, r.top, r.right, r.bottom}});
    };
    return pixels;
}

}  // namespace ce

using namespace ce;

CE_API BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window) {
        // The platform ignores a null window here.
        return handle ? FALSE : TRUE;
    }
    InvalidateLocked(*window, rect ? *rect : window->ClientRect(), erase != FALSE);
    return TRUE;
}

// The update region is kept as a rectangle: validating part of it leaves the
// whole rectangle pending unless the part covers it.
CE_API BOOL ValidateRect(HWND handle, const RECT* rect)
{
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return FALSE;
        const RECT& u = window->update;
        if (!rect ||
            (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
            window->update = {0, 0, 0, 0};
            window->erase = false;
            window->queue->PaintedLocked(handle);
        }
    }
    PaintFrameIfDirty(handle);
    return TRUE;
}

CE_API BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL)
{
    std::lock_guard guard(KernelLock());
    auto window = WindowTable::Instance().FindLocked(handle);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->update;
    return Empty(window->update) ? FALSE : TRUE;
}

CE_API BOOL UpdateWindow(HWND handle)
{
    RECT update;
    if (!IsWindow(handle))
        return FALSE;
    if (GetUpdateRect(handle, &update, FALSE))
        SendMessageW(handle, WM_PAINT, 0, 0);
    return TRUE;
}

CE_API HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    if (!paint)
        return nullptr;
    RECT update;
    bool erase;
    {
        std::lock_guard guard(KernelLock());
        auto window = WindowTable::Instance().FindLocked(handle);
        if (!window)
            return nullptr;
        update = window->update;
        erase = window->erase;
        window->update = {0, 0, 0, 0};
        window->erase = false;
        window->queue->PaintedLocked(handle);
    }
    PaintFrameIfDirty(handle);
    *paint = PAINTSTRUCT{};
    paint->rcPaint = update;
    paint->hdc = WindowDC(handle, &update);
    if (erase && paint->hdc)
        paint->fErase = SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

CE_API BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc)
        DeleteWindowDC(paint->hdc);
    ReleaseDC(handle, nullptr);
    return TRUE;
}

CE_API HDC GetDC(HWND handle)
{
    return handle ? WindowDC(handle, nullptr) : ScreenDC();
}

CE_API HDC GetWindowDC(HWND handle)
{
    return handle ? WindowDC(handle, nullptr, true) : ScreenDC();
}

CE_API int ReleaseDC(HWND handle, HDC dc)
{
    if (dc && ReleaseScreenDC(dc))
        return 1;
    if (dc && !DeleteWindowDC(dc))
        return 0;
    std::shared_ptr<Window> top;
    {
        std::lock_guard guard(KernelLock());
        auto& table = WindowTable::Instance();
        top = table.TopLevelLocked(table.FindLocked(handle));
        // Drawing of a paint pass waits in the window's damage for the pass's end.
        if (top && top->threadId == GetCurrentThreadId() && top->queue && top->queue->InPaintPassLocked()) {
            top->queue->DeferDamageLocked(top->handle);
            return 1;
        }
    }
    if (top)
        FlushDamage(top->handle);
    return 1;
}
