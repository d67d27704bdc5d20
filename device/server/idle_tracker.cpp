#include "server/idle_tracker.h"

#include <algorithm>
#include <utility>

namespace cedev {

void IdleTracker::AddWaiter(ClientId client, uint32_t serial, uint32_t timeoutMs)
{
    waiters_.push_back({client, serial, Clock::now() + std::chrono::milliseconds(timeoutMs)});
}

bool IdleTracker::IsWaiting(ClientId client) const
{
    return std::any_of(waiters_.begin(), waiters_.end(), [&](const Waiter& w) { return w.client == client; });
}

std::vector<IdleTracker::Waiter> IdleTracker::TakeExpired(Clock::time_point now)
{
    std::vector<Waiter> expired;
    std::erase_if(waiters_, [&](const Waiter& w) {
        if (w.deadline > now)
            return false;
        expired.push_back(w);
        return true;
    });
    return expired;
}

std::vector<IdleTracker::Waiter> IdleTracker::TakeAll()
{
    return std::exchange(waiters_, {});
}

std::optional<IdleTracker::Clock::time_point> IdleTracker::EarliestDeadline() const
{
    if (waiters_.empty())
        return std::nullopt;
    return std::min_element(waiters_.begin(), waiters_.end(),
                            [](const Waiter& a, const Waiter& b) { return a.deadline < b.deadline; })
        ->deadline;
}

uint64_t IdleTracker::BeginRound(std::set<ClientId> clients)
{
    inRound_ = true;
    awaiting_ = std::move(clients);
    allIdle_ = true;
    return ++queryId_;
}

bool IdleTracker::Report(ClientId client, uint64_t queryId, bool idle)
{
    // An answer to an older round is stale.
    if (!inRound_ || queryId != queryId_ || !awaiting_.erase(client))
        return false;
    allIdle_ = allIdle_ && idle;
    return awaiting_.empty();
}

bool IdleTracker::Forget(ClientId client)
{
    std::erase_if(waiters_, [&](const Waiter& w) { return w.client == client; });
    return inRound_ && awaiting_.erase(client) && awaiting_.empty();
}

bool IdleTracker::EndRound()
{
    inRound_ = false;
    awaiting_.clear();
    return allIdle_;
}

}  // namespace cedev
