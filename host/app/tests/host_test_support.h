// What the host's tests share: the settings key of the in-process device,
// plugin items written into it, message pumping that waits for a condition,
// and plugin instances made by the test itself (no module) whose builds the
// test shapes.
#pragma once

#include "Vantoro.h"
#include "settings_writer.h"

#include <VantoroPlugin.h>

#include <ce/ce.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantoro::test {

// The settings and items of the in-process device; a failed write fails
// the test.
void WriteSetting(const char16_t* name, DWORD value);
void WriteItem(const ItemSpec& item);

// Handles messages (sent and posted) until done() holds.
void PumpUntil(const std::function<bool()>& done);
// Handles everything that is queued now, without waiting.
void PumpPending();

// A node a fake plugin built, tagged with the request it was built for.
struct FakeNode : CVantoroNode {
    BuildNodeCancel* request;
};

// How a fake plugin's builds behave; the worker thread reads it.
struct FakeBehaviour {
    std::atomic<int> nodes{3};            // nodes per list
    std::atomic<int> steps{0};            // yields a build takes
    std::atomic<bool> ignoreCancel{false};
    std::atomic<bool> hold{false};        // the build waits here until released (or cancelled)
    std::atomic<bool> nullBuild{false};   // return null with *count = nodes
};

// A plugin instance made by the test; the host frees the record, the test
// keeps the behaviour and the lists.
class FakePlugins {
public:
    FakePlugins() = default;
    ~FakePlugins();
    FakePlugins(const FakePlugins&) = delete;
    FakePlugins& operator=(const FakePlugins&) = delete;

    // Appends a plugin to host.plugins (as item number = its position).
    CVantoroPlugin* Add(CVantoro& host, bool withBuild = true);
    FakeBehaviour& Behaviour(const CVantoroPlugin* plugin);

    std::atomic<int> buildCalls{0};
    std::atomic<int> buildsStarted{0};   // builds that reached their work
    std::atomic<int> releaseCalls{0};

private:
    static CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* plugin, BuildNodeCancel* cancel, INT* count,
                                           INT* cellWidth, INT* cellHeight, INT panelWidth, INT panelHeight);
    static void WINAPI ReleaseNodes(CVantoroPlugin* plugin, CVantoroNode* first, INT zero);
    static FakePlugins*& Owner(const CVantoroPlugin* plugin);
    CVantoroNode* MakeList(BuildNodeCancel* request, int count);

    std::vector<std::unique_ptr<FakeBehaviour>> behaviours_;
    std::mutex listsLock_;
    std::vector<std::unique_ptr<FakeNode[]>> lists_;
};

// Follows what the content window accepts of UM_CONTENT_NODES.
class DeliveryLog {
public:
    // Subclasses host's content window while it lives.
    explicit DeliveryLog(CVantoro& host);
    ~DeliveryLog();

    int accepted = 0;
    // Lists accepted although their request was cancelled, not the live one,
    // or built for another plugin than the current one.
    int wrongDeliveries = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DeliveryLog*& Active();
    CVantoro& host_;
    WNDPROC original_ = nullptr;
};

// A host object built from the registry as it stands, not yet started.
HostPtr NewHost();

}  // namespace vantoro::test
