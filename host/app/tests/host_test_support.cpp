#include "host_test_support.h"

#include "HostMessages.h"
#include "RegistryLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace vantoro::test {

namespace {

// The behaviour a fake plugin record points to sits in its private bytes.
struct FakeLink {
    FakePlugins* owner;
    FakeBehaviour* behaviour;
};

FakeLink LinkOf(const CVantoroPlugin* plugin)
{
    FakeLink link;
    std::memcpy(&link, plugin->PluginPrivate, sizeof(link));
    return link;
}

}  // namespace

void WriteSetting(const char16_t* name, DWORD value)
{
    EXPECT_TRUE(StoreSetting(name, value)) << ce::ToUtf8(name);
}

void WriteItem(const ItemSpec& item)
{
    EXPECT_TRUE(StoreItem(item)) << "item " << ce::ToUtf8(item.key);
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PumpUntil(const std::function<bool()>& done)
{
    // The condition may change on another thread without a message, so
    // the loop yields instead of blocking in a wait.
    while (!done()) {
        PumpPending();
        std::this_thread::yield();
    }
}

FakePlugins::~FakePlugins() = default;

CVantoroPlugin* FakePlugins::Add(CVantoro& host, bool withBuild)
{
    auto* plugin = new CVantoroPlugin{};
    behaviours_.push_back(std::make_unique<FakeBehaviour>());
    const FakeLink link{this, behaviours_.back().get()};
    std::memcpy(plugin->PluginPrivate, &link, sizeof(link));
    if (withBuild)
        plugin->BuildNodes = BuildNodes;
    plugin->ReleaseNodes = ReleaseNodes;
    host.pluginItems.push_back(static_cast<INT>(host.plugins.size()));
    host.plugins.push_back(plugin);
    return plugin;
}

FakeBehaviour& FakePlugins::Behaviour(const CVantoroPlugin* plugin)
{
    return *LinkOf(plugin).behaviour;
}

CVantoroNode* FakePlugins::MakeList(BuildNodeCancel* request, int count)
{
    if (count <= 0)
        return nullptr;
    auto nodes = std::make_unique<FakeNode[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        nodes[i].Index = i;
        nodes[i].Next = i + 1 < count ? &nodes[i + 1] : nullptr;
        nodes[i].Prev = i > 0 ? &nodes[i - 1] : nullptr;
        nodes[i].request = request;
    }
    CVantoroNode* first = &nodes[0];
    std::lock_guard guard(listsLock_);
    lists_.push_back(std::move(nodes));
    return first;
}

CVantoroNode* WINAPI FakePlugins::BuildNodes(CVantoroPlugin* plugin, BuildNodeCancel* cancel, INT* count, INT*, INT*,
                                            INT, INT)
{
    const FakeLink link = LinkOf(plugin);
    FakeBehaviour& behaviour = *link.behaviour;
    ++link.owner->buildCalls;
    ++link.owner->buildsStarted;
    auto stop = [&] { return !behaviour.ignoreCancel && IsBuildNodeCancelled(cancel); };
    for (int step = behaviour.steps; step > 0 && !stop(); --step)
        std::this_thread::yield();
    while (behaviour.hold && !stop())
        std::this_thread::yield();
    const int nodes = behaviour.nodes;
    *count = nodes;
    if (stop() || behaviour.nullBuild)
        return nullptr;
    return link.owner->MakeList(cancel, nodes);
}

void WINAPI FakePlugins::ReleaseNodes(CVantoroPlugin* plugin, CVantoroNode*, INT)
{
    ++LinkOf(plugin).owner->releaseCalls;
}

DeliveryLog::DeliveryLog(CVantoro& host) : host_(host)
{
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(host.contentWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    Active() = this;
}

DeliveryLog::~DeliveryLog()
{
    SetWindowLongPtrW(host_.contentWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    Active() = nullptr;
}

DeliveryLog*& DeliveryLog::Active()
{
    static DeliveryLog* log = nullptr;
    return log;
}

LRESULT CALLBACK DeliveryLog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DeliveryLog& self = *Active();
    const LRESULT result = CallWindowProcW(self.original_, window, message, wParam, lParam);
    auto* node = reinterpret_cast<FakeNode*>(wParam);
    if (message == UM_CONTENT_NODES && node && self.host_.panel.page.firstNode == node) {
        ++self.accepted;
        const bool live = node->request == self.host_.worker.Request() && !IsBuildNodeCancelled(node->request);
        if (!live || self.host_.panel.page.listPlugin != self.host_.worker.CurrentPlugin())
            ++self.wrongDeliveries;
    }
    return result;
}

HostPtr NewHost()
{
    return HostPtr(new CVantoro);
}

}  // namespace vantoro::test
