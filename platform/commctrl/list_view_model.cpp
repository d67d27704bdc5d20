// The list view's rows: insertion and removal keep the focus and the
// selection mark on the rows they marked.
#include "commctrl/list_view_model.h"

#include <ce/crt.h>

#include <algorithm>
#include <numeric>

namespace ce {

namespace {

// A mark at or below an inserted row moves down with its row.
int AfterInsert(int marked, int inserted)
{
    return marked >= inserted ? marked + 1 : marked;
}

// A mark below a removed row moves up with its row; one on the removed row
// passes to the row that takes its place, or to the new last row.
int AfterErase(int marked, int erased, int count)
{
    if (marked < 0 || marked < erased)
        return marked;
    if (marked > erased)
        return marked - 1;
    return std::min(marked, count - 1);
}

}  // namespace

int CopyText(const std::u16string& text, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const int copied = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.begin(), copied, buffer);
    buffer[copied] = 0;
    return copied;
}

int ListViewModel::Insert(int index, ListViewRow row)
{
    index = std::clamp(index, 0, Count());
    row.state &= ~(LVIS_FOCUSED | LVIS_SELECTED);
    if (row.texts.empty())
        row.texts.emplace_back();
    rows_.insert(rows_.begin() + index, std::move(row));
    focus_ = AfterInsert(focus_, index);
    mark_ = AfterInsert(mark_, index);
    return index;
}

void ListViewModel::Erase(int index)
{
    SetState(index, At(index).state & ~(LVIS_FOCUSED | LVIS_SELECTED));
    rows_.erase(rows_.begin() + index);
    focus_ = AfterErase(focus_, index, Count());
    mark_ = AfterErase(mark_, index, Count());
}

void ListViewModel::Clear()
{
    rows_.clear();
    focus_ = mark_ = -1;
    selected_ = 0;
}

const std::u16string& ListViewModel::Text(int index, int column) const
{
    static const std::u16string kNone;
    const auto& texts = At(index).texts;
    return column >= 0 && static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)] : kNone;
}

void ListViewModel::SetText(int index, int column, std::u16string text)
{
    auto& texts = At(index).texts;
    if (texts.size() <= static_cast<size_t>(column))
        texts.resize(static_cast<size_t>(column) + 1);
    texts[static_cast<size_t>(column)] = std::move(text);
}

int ListViewModel::SortedPosition(const std::u16string& label, bool descending) const
{
    const auto after = std::upper_bound(rows_.begin(), rows_.end(), label, [&](const auto& text, const auto& row) {
        const int order = _wcsicmp(text.c_str(), row.texts.front().c_str());
        return descending ? order > 0 : order < 0;
    });
    return static_cast<int>(after - rows_.begin());
}

void ListViewModel::SetState(int index, UINT state)
{
    ListViewRow& row = At(index);
    const UINT was = row.state;
    row.state = state;
    if ((was ^ state) & LVIS_SELECTED)
        selected_ += (state & LVIS_SELECTED) ? 1 : -1;
    if (state & LVIS_FOCUSED)
        focus_ = index;
    else if (focus_ == index)
        focus_ = -1;
}

int ListViewModel::Next(int start, UINT state, int step) const
{
    if (step == 0)
        return -1;
    // A search from -1 looks at the first row itself.
    int index = start < 0 ? 0 : start + step;
    for (; Valid(index); index += step)
        if ((At(index).state & state) == state)
            return index;
    return -1;
}

bool ListViewModel::Matches(int index, const LVFINDINFOW& find) const
{
    if (find.flags & LVFI_PARAM)
        return At(index).data == find.lParam;
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz)
        return false;
    const std::u16string& label = Text(index, 0);
    if (find.flags & LVFI_PARTIAL)
        return _wcsnicmp(label.c_str(), find.psz, wcslen(find.psz)) == 0;
    return _wcsicmp(label.c_str(), find.psz) == 0;
}

int ListViewModel::Find(int start, const LVFINDINFOW& find) const
{
    const int count = Count();
    const int first = Valid(start) ? start + 1 : 0;
    // With LVFI_WRAP the search goes round to the rows up to the start.
    const int span = (find.flags & LVFI_WRAP) ? count : count - first;
    for (int step = 0; step < span; ++step) {
        const int index = (first + step) % count;
        if (Matches(index, find))
            return index;
    }
    return -1;
}

void ListViewModel::Sort(PFNLVCOMPARE compare, LPARAM context)
{
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(At(a).data, At(b).data, context) < 0; });
    std::vector<ListViewRow> sorted;
    sorted.reserve(rows_.size());
    int focus = -1, mark = -1;
    for (int was : order) {
        const int now = static_cast<int>(sorted.size());
        focus = was == focus_ ? now : focus;
        mark = was == mark_ ? now : mark;
        sorted.push_back(std::move(rows_[static_cast<size_t>(was)]));
    }
    rows_ = std::move(sorted);
    focus_ = focus;
    mark_ = mark;
}

}  // namespace ce
