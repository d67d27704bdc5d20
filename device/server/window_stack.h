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
#include <string>
#include <vector>

namespace cedev {

using ClientId = uint32_t;

struct ServerWindow {
    uint64_t handle = 0;
    ClientId owner = 0;
    uint32_t thread = 0;
    uint64_t parent = 0;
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

class WindowStack {
public:
    // Handles are never reused, so a stale handle can reach nothing.
    ServerWindow& Add(ClientId owner, uint64_t parent);
    // Removes the window and its children; answers the removed handles.
    std::vector<uint64_t> Remove(uint64_t handle);

    ServerWindow* Find(uint64_t handle);
    // A window that `client` may act on: it exists and the client owns it.
    ServerWindow* FindOwned(uint64_t handle, ClientId client);

    // Top-level windows, top first.
    const std::vector<ServerWindow*>& Order() const { return order_; }
    void Raise(ServerWindow& window);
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
    std::vector<ServerWindow*> order_;
    uint64_t nextHandle_ = 0x10010;
};

}  // namespace cedev
