#include "server/window_stack.h"

#include <algorithm>

namespace cedev {

namespace {

constexpr uint32_t kExTopmost = 0x00000008;
constexpr uint32_t kExNoActivate = 0x08000000;
// Handles step by 4 like the platform's and stay below 2^31, so that they
// survive a trip through a 32-bit message parameter.
constexpr uint64_t kHandleStep = 4;

bool Contains(const Rect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

char16_t Fold(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool SameName(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Fold(x) == Fold(y);
           });
}

}  // namespace

bool ServerWindow::Topmost() const
{
    return (exStyle & kExTopmost) != 0;
}

bool ServerWindow::NoActivate() const
{
    return (exStyle & kExNoActivate) != 0;
}

ServerWindow& WindowStack::Add(ClientId owner, uint64_t parent)
{
    auto window = std::make_unique<ServerWindow>();
    window->handle = nextHandle_;
    nextHandle_ += kHandleStep;
    window->owner = owner;
    window->parent = parent;
    if (ServerWindow* container = Find(parent)) {
        window->depth = container->depth + 1;
        container->children.insert(window->handle);
    }
    ServerWindow& result = *window;
    windows_[result.handle] = std::move(window);
    WindowCount& count = counts_[owner];
    ++count.all;
    if (result.TopLevel()) {
        ++count.topLevel;
        InsertAtBandTop(result);
    }
    return result;
}

std::vector<uint64_t> WindowStack::Remove(uint64_t handle)
{
    ServerWindow* root = Find(handle);
    if (!root)
        return {};
    if (ServerWindow* container = Find(root->parent))
        container->children.erase(handle);
    if (root->TopLevel())
        Unlink(*root);
    // The tree is listed breadth first, then erased; only its root is linked
    // to windows outside it.
    std::vector<uint64_t> removed{handle};
    for (size_t next = 0; next < removed.size(); ++next) {
        const ServerWindow& window = *windows_.at(removed[next]);
        removed.insert(removed.end(), window.children.begin(), window.children.end());
    }
    for (uint64_t gone : removed) {
        auto it = windows_.find(gone);
        WindowCount& count = counts_[it->second->owner];
        --count.all;
        if (it->second->TopLevel())
            --count.topLevel;
        if (count.all == 0)
            counts_.erase(it->second->owner);
        if (active == gone)
            active = 0;
        windows_.erase(it);
    }
    return removed;
}

WindowCount WindowStack::CountOf(ClientId owner) const
{
    auto it = counts_.find(owner);
    return it == counts_.end() ? WindowCount{} : it->second;
}

ServerWindow* WindowStack::Find(uint64_t handle)
{
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

ServerWindow* WindowStack::FindOwned(uint64_t handle, ClientId client)
{
    ServerWindow* window = Find(handle);
    return window && window->owner == client ? window : nullptr;
}

void WindowStack::Unlink(ServerWindow& window)
{
    order_.erase(std::remove(order_.begin(), order_.end(), &window), order_.end());
}

void WindowStack::InsertAtBandTop(ServerWindow& window)
{
    auto position = order_.begin();
    if (!window.Topmost())
        position = std::find_if(order_.begin(), order_.end(), [](ServerWindow* w) { return !w->Topmost(); });
    order_.insert(position, &window);
}

bool WindowStack::Raise(ServerWindow& window)
{
    const auto before = std::find(order_.begin(), order_.end(), &window) - order_.begin();
    Unlink(window);
    InsertAtBandTop(window);
    return std::find(order_.begin(), order_.end(), &window) - order_.begin() != before;
}

void WindowStack::Lower(ServerWindow& window)
{
    Unlink(window);
    if (window.Topmost()) {
        auto end = std::find_if(order_.begin(), order_.end(), [](ServerWindow* w) { return !w->Topmost(); });
        order_.insert(end, &window);
    } else {
        order_.push_back(&window);
    }
}

void WindowStack::PlaceBelow(ServerWindow& window, ServerWindow& after)
{
    if (&window == &after)
        return;
    Unlink(window);
    window.exStyle = after.Topmost() ? (window.exStyle | kExTopmost) : (window.exStyle & ~kExTopmost);
    auto position = std::find(order_.begin(), order_.end(), &after);
    order_.insert(position == order_.end() ? position : position + 1, &window);
}

void WindowStack::SetTopmost(ServerWindow& window, bool topmost)
{
    window.exStyle = topmost ? (window.exStyle | kExTopmost) : (window.exStyle & ~kExTopmost);
    Raise(window);
}

ServerWindow* WindowStack::TopLevelAt(int x, int y) const
{
    for (ServerWindow* window : order_) {
        if (window->visible && Contains(window->rect, x, y))
            return window;
    }
    return nullptr;
}

ServerWindow* WindowStack::FindByClass(const std::u16string& className, const std::u16string* windowName) const
{
    for (ServerWindow* window : order_) {
        if ((className.empty() || SameName(window->className, className)) &&
            (!windowName || window->windowName == *windowName))
            return window;
    }
    return nullptr;
}

ServerWindow* WindowStack::NextActivatable(const ServerWindow* leaving) const
{
    for (ServerWindow* window : order_) {
        if (window != leaving && window->visible && !window->NoActivate())
            return window;
    }
    return nullptr;
}

std::vector<uint64_t> WindowStack::WindowsOf(ClientId client) const
{
    std::vector<uint64_t> handles;
    for (auto& [h, w] : windows_) {
        if (w->owner == client && w->TopLevel())
            handles.push_back(h);
    }
    return handles;
}

}  // namespace cedev
