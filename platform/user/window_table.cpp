#include "user/window_table.h"

#include "kernel/wait.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace ce {

MappedBuffer::MappedBuffer(int fd, int width, int height)
    : size_(static_cast<size_t>(width) * height * 2), width_(width), height_(height)
{
    data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        width_ = height_ = 0;
    }
}

MappedBuffer::~MappedBuffer()
{
    if (data_)
        munmap(data_, size_);
}

WindowTable& WindowTable::Instance()
{
    static WindowTable* table = new WindowTable;  // lives to the very end of the process
    return *table;
}

std::shared_ptr<Window> WindowTable::FindLocked(HWND handle) const
{
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

std::shared_ptr<Window> WindowTable::Find(HWND handle) const
{
    std::lock_guard guard(KernelLock());
    return FindLocked(handle);
}

// A new child goes to the bottom of its siblings, so that creation order is
// z-order from the top, which the dialog manager's tab order follows.
void WindowTable::AddLocked(std::shared_ptr<Window> window)
{
    if (auto parent = FindLocked(window->parent))
        parent->children.push_back(window->handle);
    windows_[window->handle] = std::move(window);
}

void WindowTable::RemoveLocked(HWND handle)
{
    if (auto window = FindLocked(handle)) {
        if (auto parent = FindLocked(window->parent))
            std::erase(parent->children, handle);
    }
    windows_.erase(handle);
    for (HWND* slot : {&active, &focus, &capture, &penTarget}) {
        if (*slot == handle)
            *slot = nullptr;
    }
    std::erase_if(softKeyBars, [handle](const auto& entry) { return entry.first == handle || entry.second == handle; });
}

std::vector<std::shared_ptr<Window>> WindowTable::ChildrenLocked(HWND parent) const
{
    std::vector<std::shared_ptr<Window>> children;
    if (auto window = FindLocked(parent)) {
        for (HWND child : window->children) {
            if (auto c = FindLocked(child))
                children.push_back(c);
        }
        return children;
    }
    for (auto& [handle, window] : windows_) {
        if (!window->parent)
            children.push_back(window);
    }
    return children;
}

void WindowTable::ReorderChildLocked(Window& child, HWND insertAfter)
{
    auto parent = FindLocked(child.parent);
    if (!parent || insertAfter == child.handle)
        return;
    auto& order = parent->children;
    std::erase(order, child.handle);
    if (insertAfter == HWND_BOTTOM) {
        order.push_back(child.handle);
        return;
    }
    auto after = std::find(order.begin(), order.end(), insertAfter);
    order.insert(after == order.end() ? order.begin() : after + 1, child.handle);
}

std::vector<std::shared_ptr<Window>> WindowTable::OwnedLocked(HWND owner) const
{
    std::vector<std::shared_ptr<Window>> owned;
    for (auto& [handle, window] : windows_) {
        if (owner && window->owner == owner)
            owned.push_back(window);
    }
    return owned;
}

std::vector<std::shared_ptr<Window>> WindowTable::OfThreadLocked(DWORD threadId) const
{
    std::vector<std::shared_ptr<Window>> owned;
    for (auto& [handle, window] : windows_) {
        if (window->threadId == threadId)
            owned.push_back(window);
    }
    return owned;
}

std::shared_ptr<Window> WindowTable::TopLevelLocked(std::shared_ptr<Window> window) const
{
    while (window && window->parent)
        window = FindLocked(window->parent);
    return window;
}

POINT WindowTable::ScreenOriginLocked(const Window& window) const
{
    POINT origin{window.rect.left, window.rect.top};
    for (auto parent = FindLocked(window.parent); parent; parent = FindLocked(parent->parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

POINT WindowTable::BufferOriginLocked(const Window& window) const
{
    if (!window.parent)
        return {0, 0};
    POINT origin = ScreenOriginLocked(window);
    auto top = TopLevelLocked(FindLocked(window.parent));
    return top ? POINT{origin.x - top->rect.left, origin.y - top->rect.top} : origin;
}

RECT WindowTable::BufferClipLocked(const Window& window) const
{
    POINT origin = BufferOriginLocked(window);
    RECT clip{origin.x, origin.y, origin.x + window.Width(), origin.y + window.Height()};
    for (auto parent = FindLocked(window.parent); parent; parent = FindLocked(parent->parent)) {
        POINT p = BufferOriginLocked(*parent);
        clip.left = std::max(clip.left, p.x);
        clip.top = std::max(clip.top, p.y);
        clip.right = std::min(clip.right, p.x + parent->Width());
        clip.bottom = std::min(clip.bottom, p.y + parent->Height());
    }
    if (clip.right < clip.left || clip.bottom < clip.top)
        clip = {0, 0, 0, 0};
    return clip;
}

bool WindowTable::ShowingLocked(const Window& window) const
{
    if (!window.Visible())
        return false;
    auto parent = FindLocked(window.parent);
    return !window.parent || (parent && ShowingLocked(*parent));
}

bool WindowTable::TakesInputLocked(const Window& window) const
{
    for (const Window* w = &window; w; w = FindLocked(w->parent).get()) {
        if (!w->Enabled())
            return false;
    }
    return true;
}

bool WindowTable::IsWithinLocked(HWND window, HWND ancestor) const
{
    for (auto w = FindLocked(window); w; w = FindLocked(w->parent)) {
        if (w->handle == ancestor)
            return true;
    }
    return false;
}

std::shared_ptr<Window> WindowTable::ChildAtLocked(std::shared_ptr<Window> top, POINT screen) const
{
    for (;;) {
        std::shared_ptr<Window> hit;
        for (auto& child : ChildrenLocked(top->handle)) {
            POINT o = ScreenOriginLocked(*child);
            if (child->Visible() && child->Enabled() && screen.x >= o.x && screen.x < o.x + child->Width() &&
                screen.y >= o.y && screen.y < o.y + child->Height()) {
                hit = child;
                break;
            }
        }
        if (!hit)
            return top;
        top = hit;
    }
}

}  // namespace ce
