// The node lists a plugin instance has handed to the host. A list stays
// valid until the host releases it or has been given a newer one; the host
// says only the first (ReleaseNodes), so releasing a list also frees every
// list built before it. Builds run on the host's worker while the
// user-interface thread releases, hence the lock.
#pragma once

#include "NodeList.h"

#include <deque>
#include <memory>
#include <mutex>

class NodeLists {
public:
    // Keeps the list and answers its first node and count for BuildNodes;
    // an empty list is dropped and answers null with a count of 0.
    CVantoroNode* Hand(std::unique_ptr<NodeList> list, INT* count);
    // Frees the list that begins at first and every list handed before it;
    // a node that begins no held list frees nothing.
    void Release(const CVantoroNode* first);
    // The held list that begins at first, or null; for the user-interface
    // thread, which owns the lists it was handed.
    NodeList* Find(const CVantoroNode* first);
    size_t Held() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<NodeList>> lists_;
};
