#include "viewer/screen_feed.h"

#include <algorithm>

namespace cedev::viewer {

namespace {

void Merge(std::vector<Rect>& rects, const Rect& added, size_t limit)
{
    rects.push_back(added);
    if (rects.size() <= limit)
        return;
    Rect all = rects.front();
    for (const Rect& r : rects)
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    rects.assign(1, all);
}

}  // namespace

ScreenFeed::ScreenFeed(DeviceSocket& socket, uint32_t wakeEvent)
    : socket_(socket), wakeEvent_(wakeEvent), thread_([this] { Follow(); })
{
}

ScreenFeed::~ScreenFeed()
{
    socket_.ShutDown();
    thread_.join();
}

ScreenFeed::Update ScreenFeed::Take()
{
    std::lock_guard lock(mutex_);
    Update taken = std::move(pending_);
    pending_ = {};
    pending_.ended = taken.ended;
    wakeSent_ = false;
    return taken;
}

// Replies to the viewer's requests (input, rotation) carry nothing the
// window needs and are passed over like any other record.
void ScreenFeed::Follow()
{
    DeviceSocket::Record record;
    while (socket_.Read(record)) {
        std::lock_guard lock(mutex_);
        if (record.header.id == MessageId::ScreenDamageEvent) {
            Merge(pending_.damage, DeviceSocket::As<ScreenDamageEvent>(record).rect, kMaxRects);
        } else if (record.header.id == MessageId::RotationEvent) {
            pending_.rotation = DeviceSocket::As<RotationEvent>(record);
            pending_.damage.clear();
        } else {
            continue;
        }
        Wake();
    }
    std::lock_guard lock(mutex_);
    pending_.ended = true;
    Wake();
}

// Called with the mutex held.
void ScreenFeed::Wake()
{
    if (wakeSent_)
        return;
    SDL_Event event{};
    event.type = wakeEvent_;
    wakeSent_ = SDL_PushEvent(&event) == 1;
}

}  // namespace cedev::viewer
