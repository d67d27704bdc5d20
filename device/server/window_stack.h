// Every window of the device: who owns it, where it is, whether it shows, and
// the z-order of the top-level windows with the topmost band above the rest.
// Child windows are recorded only so that their handles are global and
// checked; their geometry lives in the owning process, which draws them into
// their top-level window's buffer.
#pragma once

#include "protocol/protocol.h"
#include "server/shared_memory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace cedev {

using ClientId = uint32_t;

// What one process may hold, as the platform bounds each process's user
// objects: the rest of the device keeps serving whatever one program does.
// Each top-level window holds a buffer, and with it one of the server's
// descriptors, so those have a quota of their own well below what the
// server may open.
inline constexpr size_t kMaxWindowsPerProcess = 10000;
inline constexpr size_t kMaxTopLevelWindowsPerProcess = 2000;
// Levels of children below a top-level window, as the platform's window
// manager allows: walks down a tree stay short.
inline constexpr int kMaxWindowNesting = 50;

struct ServerWindow {
    uint64_t handle = 0;
    ClientId owner = 0;
    uint32_t thread = 0;
    uint64_t parent = 0;
    int depth = 0;                // 0 for a top-level window, its parent's depth + 1 for a child
    std::set<uint64_t> children;  // direct children, so that removing a tree costs its size
    std::u16string className;
    std::u16string windowName;  // the title, as FindWindow compares it
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect{};  // screen pixels; top-level windows only
    bool visible = false;
    std::unique_ptr<SharedMemory> buffer;  // RGB 565, pitch rect width * 2
    int bufferWidth = 0;
    int bufferHeight = 0;

    bool TopLevel() const { return parent == 0; }
    bool Topmost() const;
    bool NoActivate() const;
};

// What one process holds, for its quota.
struct WindowCount {
    size_t all = 0;
    size_t topLevel = 0;
};

class WindowStack {
public:
    // Handles are never reused, so a stale handle can reach nothing. A parent
    // must exist.
    ServerWindow& Add(ClientId owner, uint64_t parent);
    // Removes the window and all its descendants, without recursion: a chain
    // of any depth costs its length. Answers the removed handles, the
    // window's own first.
    std::vector<uint64_t> Remove(uint64_t handle);

    WindowCount CountOf(ClientId owner) const;

    ServerWindow* Find(uint64_t handle);
    // A window that `client` may act on: it exists and the client owns it.
    ServerWindow* FindOwned(uint64_t handle, ClientId client);

    // Top-level windows, top first.
    const std::vector<ServerWindow*>& Order() const { return order_; }
    // Answers whether the order changed: false for a window already on top of its band.
    bool Raise(ServerWindow& window);
    void Lower(ServerWindow& window);
    // Places `window` just below `after`, moving it into after's band.
    void PlaceBelow(ServerWindow& window, ServerWindow& after);
    // Moves a window between the bands (WS_EX_TOPMOST) and to the top of its new band.
    void SetTopmost(ServerWindow& window, bool topmost);

    ServerWindow* TopLevelAt(int x, int y) const;
    // The topmost top-level window of the class (any class when empty) and,
    // when `windowName` is given, of exactly that title.
    ServerWindow* FindByClass(const std::u16string& className, const std::u16string* windowName = nullptr) const;
    // The visible window that should take activation when `leaving` goes: the
    // highest one that may be activated.
    ServerWindow* NextActivatable(const ServerWindow* leaving) const;

    std::vector<uint64_t> WindowsOf(ClientId client) const;

    uint64_t active = 0;

private:
    void Unlink(ServerWindow& window);
    void InsertAtBandTop(ServerWindow& window);

    std::map<uint64_t, std::unique_ptr<ServerWindow>> windows_;
    std::map<ClientId, WindowCount> counts_;
    std::vector<ServerWindow*> order_;
    uint64_t nextHandle_ = 0x10010;
};

}  // namespace cedev
