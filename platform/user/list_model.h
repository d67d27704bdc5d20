// The items of a list box and which of them are selected, without a window:
// insertion in the sorted order, the two kinds of find, and the selection
// rules of single, multiple and extended selection. Indices are the list
// box's; kNone (LB_ERR's value) stands for "no item" and for a failed call.
#pragma once

#include <ce/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ce {

struct ListItem {
    std::u16string text;  // empty when the list holds no strings
    ULONG_PTR data = 0;   // the item data; the item itself without strings
    bool selected = false;
};

class ListModel {
public:
    static constexpr int kNone = -1;
    enum class Selection { Single, Multiple, Extended };

    ListModel(Selection selection, bool hasStrings) : mode_(selection), hasStrings_(hasStrings) {}

    // Sorted lists insert after the items that compare equal, so equal items
    // keep the order they were added in; `order(item, index)` orders the item
    // against the listed item at `index`: negative, zero or positive. Answers
    // the new item's index.
    template <class Order>
    int AddSorted(ListItem item, Order order);
    // The same for a list of strings in the platform's order: ignoring case,
    // as _wcsicmp compares.
    int AddSortedIgnoringCase(ListItem item);
    // At `index`, or at the end for -1; kNone for an index past the end.
    int Insert(int index, ListItem item);
    // Answers the count left, or kNone for an index out of range.
    int Remove(int index);
    void Clear();

    int Count() const { return static_cast<int>(order_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListItem& At(int index) const { return slots_[order_[static_cast<size_t>(index)]]; }
    bool SetData(int index, ULONG_PTR data);
    bool HasStrings() const { return hasStrings_; }
    Selection Mode() const { return mode_; }

    // A case-insensitive prefix (or whole-string) match, or, without strings,
    // item data equal to `key`; searched from the item after `start` (-1 or
    // an index out of range: from the top) round to `start` itself.
    int FindString(int start, const char16_t* text, bool exact) const;
    int FindData(int start, ULONG_PTR key) const;

    // Single selection: the one selected item, or kNone.
    int Current() const;
    // Selects `index` alone (kNone clears); false for an index out of range,
    // which changes nothing.
    bool SelectOnly(int index);
    // Multiple selection: one item, or every item for -1.
    bool SetSelected(int index, bool selected);
    // Extended selection: the items from the anchor to `index` alone.
    bool SelectRange(int from, int to);
    int SelectedCount() const;
    std::vector<int> SelectedItems() const;

    // The item with the focus rectangle; kNone in an empty list.
    int Caret() const { return caret_; }
    bool SetCaret(int index);
    int Anchor() const { return anchor_; }
    void SetAnchor(int index) { anchor_ = Valid(index) ? index : kNone; }

private:
    ListItem& Item(int index) { return slots_[order_[static_cast<size_t>(index)]]; }
    void Place(int index, ListItem item);
    void FixIndicesAfterInsert(int index);
    void FixIndicesAfterRemove(int index);
    template <class Match>
    int Search(int start, Match match) const;

    // The items lie in slots in the order they came; the list's order is a
    // vector of slot numbers, so an insertion into a long sorted list shifts
    // four bytes an item rather than whole items with their strings.
    std::vector<ListItem> slots_;
    std::vector<uint32_t> order_;
    Selection mode_;
    bool hasStrings_;
    int caret_ = kNone;
    int anchor_ = kNone;
};

// The first item that sorts after `item`, found by halves.
template <class Order>
int ListModel::AddSorted(ListItem item, Order order)
{
    // The halving takes no branch on the comparison, whose outcome the
    // processor cannot guess.
    int low = 0;
    int count = Count();
    while (count > 0) {
        const int half = count / 2;
        const bool after = order(item, low + half) >= 0;
        low = after ? low + half + 1 : low;
        count = after ? count - half - 1 : half;
    }
    Place(low, std::move(item));
    return low;
}

}  // namespace ce
