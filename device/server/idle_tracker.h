// Who waits for the whole device to be idle, and the round of questions that
// finds out: every client is asked, and the round ends when all answered.
#pragma once

#include "server/window_stack.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace cedev {

class IdleTracker {
public:
    using Clock = std::chrono::steady_clock;
    struct Waiter {
        ClientId client;
        uint32_t serial;
        Clock::time_point deadline;
    };

    void AddWaiter(ClientId client, uint32_t serial, uint32_t timeoutMs);
    bool HasWaiters() const { return !waiters_.empty(); }
    bool IsWaiting(ClientId client) const;
    // Takes the waiters whose time ran out.
    std::vector<Waiter> TakeExpired(Clock::time_point now);
    std::vector<Waiter> TakeAll();
    std::optional<Clock::time_point> EarliestDeadline() const;

    // A round asks `clients`; answers its query id.
    uint64_t BeginRound(std::set<ClientId> clients);
    bool InRound() const { return inRound_; }
    // Records an answer; true when it was the last one the round waited for.
    bool Report(ClientId client, uint64_t queryId, bool idle);
    // A client that went away answers nothing more; true when that ends the round.
    bool Forget(ClientId client);
    // Ends the round: whether every client answered idle.
    bool EndRound();

private:
    std::vector<Waiter> waiters_;
    bool inRound_ = false;
    uint64_t queryId_ = 0;
    std::set<ClientId> awaiting_;
    bool allIdle_ = true;
};

}  // namespace cedev
