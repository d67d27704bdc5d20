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

POINT WindowTable::WindowOriginLocked(const Window& window) const
{
    POINT origin{window.rect.left, window.rect.top};
    if (auto parent = FindLocked(window.parent)) {
        const POINT client = ScreenOriginLocked(*parent);
        origin.x += client.x;
        origin.y += client.y;
    }
    return origin;
}

POINT WindowTable::ScreenOriginLocked(const Window& window) const
{
    const POINT origin = WindowOriginLocked(window);
    const RECT insets = window.Insets();
    return {origin.x + insets.left, origin.y + insets.top};
}

POINT WindowTable::BufferOriginLocked(const Window& window) const
{
    const POINT client = ScreenOriginLocked(window);
    auto top = TopLevelLocked(FindLocked(window.handle));
    const POINT base = top ? POINT{top->rect.left, top->rect.top} : POINT{0, 0};
    return {client.x - base.x, client.y - base.y};
}

namespace {

RECT Cut(RECT r, const RECT& by)
{
    r = {std::max(r.left, by.left), std::max(r.top, by.top), std::min(r.right, by.right), std::min(r.bottom, by.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return {0, 0, 0, 0};
    return r;
}

RECT At(POINT origin, const RECT& size)
{
    return {origin.x, origin.y, origin.x + size.right, origin.y + size.bottom};
}

}  // namespace

RECT WindowTable::BufferWindowClipLocked(const Window& window) const
{
    const POINT client = BufferOriginLocked(window);
    const RECT insets = window.Insets();
    RECT clip{client.x - insets.left, client.y - insets.top, client.x - insets.left + window.Width(),
              client.y - insets.top + window.Height()};
    for (auto parent = FindLocked(window.parent); parent; parent = FindLocked(parent->parent))
        clip = Cut(clip, At(BufferOriginLocked(*parent), parent->ClientRect()));
    return clip;
}

RECT WindowTable::BufferClipLocked(const Window& window) const
{
    return Cut(BufferWindowClipLocked(window), At(BufferOriginLocked(window), window.ClientRect()));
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

bool WindowTable::PaintsBeforeLocked(HWND a, HWND b) const
{
    // The chains from each window up to its top-level window.
    auto chain = [this](HWND h) {
        std::vector<HWND> up;
        for (auto w = FindLocked(h); w; w = FindLocked(w->parent))
            up.push_back(w->handle);
        return up;
    };
    const auto upA = chain(a), upB = chain(b);
    if (upA.empty() || upB.empty() || upA.back() != upB.back())
        return false;  // other top-level windows: no order between them
    // Walk down from the top-level window while the chains agree.
    size_t i = upA.size(), j = upB.size();
    while (i > 0 && j > 0 && upA[i - 1] == upB[j - 1]) {
        --i;
        --j;
    }
    if (i == 0 || j == 0)
        return i == 0 && j > 0;  // `a` is an ancestor of `b`
    auto parent = FindLocked(upA[i]);
    const auto& order = parent->children;
    const auto atA = std::find(order.begin(), order.end(), upA[i - 1]);
    const auto atB = std::find(order.begin(), order.end(), upB[j - 1]);
    return atA > atB;  // further down the list is lower in z-order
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
            POINT o = WindowOriginLocked(*child);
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
