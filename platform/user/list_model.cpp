#include "user/list_model.h"

#include <ce/crt.h>

#include <algorithm>

namespace ce {

int ListModel::Add(ListItem item, const Compare& sorted)
{
    item.selected = false;
    auto at = items_.end();
    if (sorted)
        at = std::upper_bound(items_.begin(), items_.end(), item,
                              [&](const ListItem& a, const ListItem& b) { return sorted(a, b) < 0; });
    const int index = static_cast<int>(at - items_.begin());
    items_.insert(at, std::move(item));
    FixIndicesAfterInsert(index);
    return index;
}

int ListModel::Insert(int index, ListItem item)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return kNone;
    item.selected = false;
    items_.insert(items_.begin() + index, std::move(item));
    FixIndicesAfterInsert(index);
    return index;
}

int ListModel::Remove(int index)
{
    if (!Valid(index))
        return kNone;
    items_.erase(items_.begin() + index);
    FixIndicesAfterRemove(index);
    return Count();
}

void ListModel::Clear()
{
    items_.clear();
    caret_ = kNone;
    anchor_ = kNone;
}

bool ListModel::SetData(int index, ULONG_PTR data)
{
    if (!Valid(index))
        return false;
    items_[static_cast<size_t>(index)].data = data;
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
        items_[static_cast<size_t>(i)].selected = i == index;
    if (index != kNone) {
        caret_ = index;
        anchor_ = index;
    }
    return true;
}

bool ListModel::SetSelected(int index, bool selected)
{
    if (index == -1) {
        for (auto& item : items_)
            item.selected = selected;
        return true;
    }
    if (!Valid(index))
        return false;
    items_[static_cast<size_t>(index)].selected = selected;
    return true;
}

bool ListModel::SelectRange(int from, int to)
{
    if (!Valid(from) || !Valid(to))
        return false;
    const auto [low, high] = std::minmax(from, to);
    for (int i = 0; i < Count(); ++i)
        items_[static_cast<size_t>(i)].selected = i >= low && i <= high;
    caret_ = to;
    return true;
}

int ListModel::SelectedCount() const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; }));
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
