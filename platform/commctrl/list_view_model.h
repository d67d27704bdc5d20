// The rows and columns of one list view and where its focus, selection and
// selection mark lie, without a window: the view asks it and tells its
// parent what changes. Indices are positions in the row order.
#pragma once

#include <ce/commctrl.h>

#include <string>
#include <vector>

namespace ce {

struct ListViewRow {
    std::vector<std::u16string> texts;  // the label, then the subitem of each further column
    int image = 0;                      // in the view's image list; I_IMAGENONE for none
    UINT state = 0;                     // LVIS_
    LPARAM data = 0;
    int indent = 0;                     // image widths
};

struct ListViewColumn {
    std::u16string text;
    int width = 0;  // pixels
    int format = LVCFMT_LEFT;
    int subItem = 0;
};

// Copies what fits of `text` into a buffer of `size` characters with its
// terminator; answers the characters copied.
int CopyText(const std::u16string& text, LPWSTR buffer, int size);

class ListViewModel {
public:
    int Count() const { return static_cast<int>(rows_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListViewRow& At(int index) const { return rows_[static_cast<size_t>(index)]; }
    ListViewRow& At(int index) { return rows_[static_cast<size_t>(index)]; }

    // Places the row at `index` (clamped to the end) without its focus and
    // selection, which the view sets afterwards; answers where it went.
    int Insert(int index, ListViewRow row);
    // The row must have lost its focus and selection already.
    void Erase(int index);
    void Clear();

    // Text of subitem `column` (0: the label); empty when never set.
    const std::u16string& Text(int index, int column) const;
    void SetText(int index, int column, std::u16string text);
    // Where a row of this label goes in a sorted list: after its equals.
    int SortedPosition(const std::u16string& label, bool descending) const;

    // Sets a row's state bits as they are, keeping the focus and the count of
    // selected rows in step; the view notifies around it.
    void SetState(int index, UINT state);
    int Focus() const { return focus_; }
    int SelectedCount() const { return selected_; }
    int Mark() const { return mark_; }
    void SetMark(int index) { mark_ = index; }

    // The first row after `start` in steps of `step` whose state has every
    // bit of `state`; -1 when none. A start of -1 begins at the first row.
    int Next(int start, UINT state, int step) const;
    // LVM_FINDITEMW's search, which begins after `start` (-1: at the top).
    int Find(int start, const LVFINDINFOW& find) const;
    // Orders the rows by their data; the focus and the mark follow their rows.
    void Sort(PFNLVCOMPARE compare, LPARAM context);

    std::vector<ListViewColumn> columns;

private:
    bool Matches(int index, const LVFINDINFOW& find) const;

    std::vector<ListViewRow> rows_;
    int focus_ = -1;
    int selected_ = 0;
    int mark_ = -1;
};

}  // namespace ce
