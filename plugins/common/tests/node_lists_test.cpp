// Node lists: linking and numbering, and which lists a release frees.
#include "NodeLists.h"

#include <ce/ce.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Each node's value is its position, so the test can check that Link numbered the nodes in the
// order they were added.
std::unique_ptr<NodeList> ListOf(INT count)
{
    auto list = std::make_unique<NodeList>();
    for (INT i = 0; i < count; ++i)
        list->Add(u"A title far longer than the forty characters a node holds", u"sub").value = i;
    return list;
}

TEST(NodeListsTest, HandLinksAndNumbersTheNodes)
{
    // Zero checks that an empty list is dropped, one gives a node with no neighbours, and three
    // gives a middle node with both.
    for (INT count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        NodeLists lists;
        INT handed = -1;
        CVantoroNode* first = lists.Hand(ListOf(count), &handed);
        EXPECT_EQ(handed, count);
        EXPECT_EQ(first == nullptr, count == 0);
        EXPECT_EQ(lists.Held(), count ? 1u : 0u) << "an empty list is not kept";
        INT seen = 0;
        for (const CVantoroNode* node = first; node; node = node->Next, ++seen) {
            EXPECT_EQ(node->Index, seen);
            EXPECT_EQ(static_cast<const PageNode*>(node)->value, seen);
            EXPECT_EQ(node->Prev == nullptr, seen == 0);
            if (node->Prev) {
                EXPECT_EQ(node->Prev->Next, node);
            }
            // CopyText keeps one character fewer than the field, so that it can terminate it.
            EXPECT_EQ(std::u16string(node->Title).size(), 39u) << "cut to the field, terminated";
        }
        EXPECT_EQ(seen, count);
    }
}

struct ReleaseRow {
    const char* name;
    std::vector<int> released;  // which handed lists, in turn; -1 is a node of no list
    size_t held;                // lists still held afterwards
    int found;                  // a list still found, or -1
};

TEST(NodeListsTest, ReleaseFreesTheListAndEveryOlderOne)
{
    // Three lists are handed each time, and releasing list k frees lists 0 through k. That leaves
    // 2 - k held, with lists k + 1 onward still found. For example, the middle one leaves only
    // list 2.
    const ReleaseRow rows[] = {
        {"the newest", {2}, 0, -1},
        {"the middle one", {1}, 1, 2},
        {"the oldest", {0}, 2, 1},
        {"twice", {1, 1}, 1, 2},
        {"a stranger", {-1}, 3, 0},
        {"oldest, then newest", {0, 2}, 0, -1},
    };
    for (const ReleaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        NodeLists lists;
        std::vector<CVantoroNode*> firsts;
        INT count = 0;
        for (int i = 0; i < 3; ++i)
            firsts.push_back(lists.Hand(ListOf(2), &count));
        // This node begins no held list, and Release compares addresses only, so all three lists
        // stay.
        PageNode stranger;
        // In "twice", the second call finds no held list at the already freed address, so it frees
        // nothing.
        for (int index : row.released)
            lists.Release(index < 0 ? &stranger : firsts[index]);
        EXPECT_EQ(lists.Held(), row.held);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lists.Find(firsts[i]) != nullptr, i >= row.found && row.found >= 0) << "list " << i;
    }
}

// The worker hands lists while the user-interface thread releases them.
TEST(NodeListsTest, ListsHandedOnOneThreadAndReleasedOnAnother)
{
    NodeLists lists;
    constexpr int kLists = 200;
    std::vector<CVantoroNode*> firsts(kLists);
    std::atomic<int> handed{0};
    // The worker stores to handed after it writes firsts[i], so the reader's load sees every first
    // node up to that count.
    std::thread worker([&] {
        for (int i = 0; i < kLists; ++i) {
            INT count = 0;
            firsts[i] = lists.Hand(ListOf(3), &count);
            handed.store(i + 1);
        }
    });
    for (int released = 0; released < kLists;) {
        const int available = handed.load();
        if (available > released) {
            // Releasing only the newest available list also frees every older one. The loop may
            // skip indices and still end with no list held.
            lists.Release(firsts[available - 1]);
            released = available;
        } else {
            std::this_thread::yield();
        }
    }
    worker.join();
    EXPECT_EQ(lists.Held(), 0u);
}

}  // namespace
