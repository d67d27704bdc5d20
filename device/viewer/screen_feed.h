// Follows the device's screen on a thread of its own: reads every record the
// server sends to the viewer, keeps what the window must catch up with (the
// parts of the screen composed anew, a rotation, the end of the device) and
// wakes the window's event loop with one SDL event until it took them.
#pragma once

#include "socket/device_socket.h"

#include <SDL.h>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace cedev::viewer {

class ScreenFeed {
public:
    struct Update {
        std::vector<Rect> damage;              // screen pixels
        std::optional<RotationEvent> rotation;  // the last one, when the screen turned
        bool ended = false;                     // the device went away
    };

    // Reads from `socket`, which must stay open while the feed runs; wakes
    // the event loop with an event of type `wakeEvent`.
    ScreenFeed(DeviceSocket& socket, uint32_t wakeEvent);
    ~ScreenFeed();
    ScreenFeed(const ScreenFeed&) = delete;
    ScreenFeed& operator=(const ScreenFeed&) = delete;

    // What arrived since the last call.
    Update Take();

private:
    void Follow();
    void Wake();

    // Many small changes become their bounding box beyond this many.
    static constexpr size_t kMaxRects = 32;

    DeviceSocket& socket_;
    uint32_t wakeEvent_;
    std::mutex mutex_;
    Update pending_;
    bool wakeSent_ = false;
    std::thread thread_;
};

}  // namespace cedev::viewer
