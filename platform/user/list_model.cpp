#include "user/list_model.h"

#include <ce/crt.h>

#include <algorithm>

namespace ce {

namespace {

// Compares `key` with `text` as _wcsicmp does, from character `from` on,
// which the two are known to share; `same` receives how many they share.
int CompareFrom(const char16_t* key, const char16_t* text, size_t from, size_t& same)
{
    for (size_t i = from;; ++i) {
        const char16_t x = FoldCase(key[i]);
        const char16_t y = FoldCase(text[i]);
        if (x != y || x == 0) {
            same = i;
            return x == y ? 0 : x < y ? -1 : 1;
        }
    }
}

}  // namespace

// Halves as AddSorted does. Every item between two bounds that share their
// first n characters with the new item shares them too, so each comparison
// starts after what both bounds share: in a long list of similar texts most
// comparisons look at a character or two.
int ListModel::AddSortedIgnoringCase(ListItem item)
{
    const char16_t* key = item.text.c_str();
    size_t lowSame = 0;   // shared with the item before the range, once known
    size_t highSame = 0;  // shared with the item after it, once known
    int low = 0;
    int count = Count();
    while (count > 0) {
        const int half = count / 2;
        size_t same = 0;
        const bool after = CompareFrom(key, At(low + half).text.c_str(), std::min(lowSame, highSame), same) >= 0;
        low = after ? low + half + 1 : low;
        count = after ? count - half - 1 : half;
        (after ? lowSame : highSame) = same;
    }
    Place(low, std::move(item));
    return low;
}

int ListModel::Insert(int index, ListItem item)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return kNone;
    Place(index, std::move(item));
    return index;
}

void ListModel::Place(int index, ListItem item)
{
    item.selected = false;
    order_.insert(order_.begin() + index, static_cast<uint32_t>(slots_.size()));
    slots_.push_back(std::move(item));
    FixIndicesAfterInsert(index);
}

// The last slot's item moves into the freed slot, so the slots stay packed.
int ListModel::Remove(int index)
{
    if (!Valid(index))
        return kNone;
    const uint32_t freed = order_[static_cast<size_t>(index)];
    order_.erase(order_.begin() + index);
    const auto last = static_cast<uint32_t>(slots_.size() - 1);
    if (freed != last) {
        slots_[freed] = std::move(slots_.back());
        *std::find(order_.begin(), order_.end(), last) = freed;
    }
    slots_.pop_back();
    FixIndicesAfterRemove(index);
    return Count();
}

void ListModel::Clear()
{
    slots_.clear();
    order_.clear();
    caret_ = kNone;
    anchor_ = kNone;
}

bool ListModel::SetData(int index, ULONG_PTR data)
{
    if (!Valid(index))
        return false;
    Item(index).data = data;
    return true;
}

void ListModel::FixIndicesAfterInsert(int index)
{
    if (caret_ >= index)
        ++caret_;
    if (anchor_ >= index)
        ++anchor_;
}

// The caret stays on the place of a removed item, so the focus rectangle does
// not jump to the top of the list.
void ListModel::FixIndicesAfterRemove(int index)
{
    if (caret_ > index || caret_ >= Count())
        --caret_;
    if (anchor_ == index)
        anchor_ = kNone;
    else if (anchor_ > index)
        --anchor_;
}

template <class Match>
int ListModel::Search(int start, Match match) const
{
    const int n = Count();
    if (!Valid(start))
        start = -1;
    for (int step = 1; step <= n; ++step) {
        const int index = (start + step) % n;
        if (match(At(index)))
            return index;
    }
    return kNone;
}

int ListModel::FindString(int start, const char16_t* text, bool exact) const
{
    if (!text)
        return kNone;
    const size_t length = wcslen(text);
    return Search(start, [&](const ListItem& item) {
        return exact ? _wcsicmp(item.text.c_str(), text) == 0 : _wcsnicmp(item.text.c_str(), text, length) == 0;
    });
}

int ListModel::FindData(int start, ULONG_PTR key) const
{
    return Search(start, [&](const ListItem& item) { return item.data == key; });
}

int ListModel::Current() const
{
    for (int i = 0; i < Count(); ++i)
        if (At(i).selected)
            return i;
    return kNone;
}

bool ListModel::SelectOnly(int index)
{
    if (index != kNone && !Valid(index))
        return false;
    for (int i = 0; i < Count(); ++i)
        Item(i).selected = i == index;
    if (index != kNone) {
        caret_ = index;
        anchor_ = index;
    }
    return true;
}

bool ListModel::SetSelected(int index, bool selected)
{
    if (index == -1) {
        for (auto& item : slots_)
            item.selected = selected;
        return true;
    }
    if (!Valid(index))
        return false;
    Item(index).selected = selected;
    return true;
}

bool ListModel::SelectRange(int from, int to)
{
    if (!Valid(from) || !Valid(to))
        return false;
    const auto [low, high] = std::minmax(from, to);
    for (int i = 0; i < Count(); ++i)
        Item(i).selected = i >= low && i <= high;
    caret_ = to;
    return true;
}

int ListModel::SelectedCount() const
{
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const ListItem& i) { return i.selected; }));
}

std::vector<int> ListModel::SelectedItems() const
{
    std::vector<int> indices;
    for (int i = 0; i < Count(); ++i)
        if (At(i).selected)
            indices.push_back(i);
    return indices;
}

bool ListModel::SetCaret(int index)
{
    if (!Valid(index))
        return false;
    caret_ = index;
    return true;
}

}  // namespace ce
