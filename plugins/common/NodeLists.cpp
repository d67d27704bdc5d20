/*
 * Keeps handed lists oldest first, so the lists a release frees are the front of the deque up to
 * the matched one. The held lists are touched only under the one mutex.
 */
#include "NodeLists.h"

CVantoroNode* NodeLists::Hand(std::unique_ptr<NodeList> list, INT* count)
{
    CVantoroNode* first = list ? list->Link() : nullptr;
    *count = first ? list->Count() : 0;
    if (first) {
        std::lock_guard lock(mutex_);
        lists_.push_back(std::move(list));
    }
    return first;
}

void NodeLists::Release(const CVantoroNode* first)
{
    std::deque<std::unique_ptr<NodeList>> freed;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < lists_.size(); ++i) {
            // Matches on the address of the first node only. The Count check keeps the indexing
            // off an empty list.
            if (lists_[i]->Count() && &(*lists_[i])[0] == first) {
                // Lists 0 through i move into the local deque, and its destruction at the end of
                // the function frees them.
                freed.assign(std::make_move_iterator(lists_.begin()),
                             std::make_move_iterator(lists_.begin() + static_cast<long>(i) + 1));
                lists_.erase(lists_.begin(), lists_.begin() + static_cast<long>(i) + 1);
                break;
            }
        }
    }
    // Pictures are deleted outside the lock; a build may be waiting for it.
}

NodeList* NodeLists::Find(const CVantoroNode* first)
{
    std::lock_guard lock(mutex_);
    for (auto& list : lists_) {
        if (list->Count() && &(*list)[0] == first)
            return list.get();
    }
    return nullptr;
}

size_t NodeLists::Held() const
{
    std::lock_guard lock(mutex_);
    return lists_.size();
}
