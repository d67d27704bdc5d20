#include "user/edit_model.h"

namespace ce {

namespace {

// Where the line that starts at `start` ends when it must fit in `wrapWidth`
// and its text runs at most to `end`.
int WrapEnd(std::u16string_view text, int start, int end, int wrapWidth, const CharWidth& width)
{
    int x = 0;
    int afterSpace = -1;
    int i = start;
    for (; i < end; ++i) {
        const char16_t ch = text[static_cast<size_t>(i)];
        const int w = width(ch);
        if (ch != u' ' && i > start && x + w > wrapWidth)
            break;
        x += w;
        if (ch == u' ')
            afterSpace = i + 1;
    }
    if (i >= end)
        return end;
    return afterSpace > start ? afterSpace : i;
}

}  // namespace

std::vector<EditLine> BreakLines(std::u16string_view text, int wrapWidth, const CharWidth& width)
{
    std::vector<EditLine> lines;
    const int size = static_cast<int>(text.size());
    int start = 0;
    for (;;) {
        const size_t found = text.find(kEditLineBreak, static_cast<size_t>(start));
        const int hardEnd = found == std::u16string_view::npos ? size : static_cast<int>(found);
        int from = start;
        do {
            const int end = wrapWidth > 0 ? WrapEnd(text, from, hardEnd, wrapWidth, width) : hardEnd;
            lines.push_back({from, end - from});
            from = end;
        } while (from < hardEnd);
        if (hardEnd == size)
            return lines;
        start = hardEnd + static_cast<int>(kEditLineBreak.size());
    }
}

int LineOfIndex(const std::vector<EditLine>& lines, int index)
{
    auto after = std::upper_bound(lines.begin(), lines.end(), index,
                                  [](int i, const EditLine& line) { return i < line.start; });
    return std::max(0, static_cast<int>(after - lines.begin()) - 1);
}

std::u16string_view EditModel::Selected() const
{
    return std::u16string_view(text_).substr(static_cast<size_t>(SelectionStart()),
                                             static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

void EditModel::SetText(std::u16string_view text)
{
    text_ = text;
    anchor_ = caret_ = 0;
    last_.reset();
    typing_ = false;
    modified_ = false;
}

void EditModel::Select(int anchor, int caret)
{
    anchor_ = std::clamp(anchor, 0, Length());
    caret_ = std::clamp(caret, 0, Length());
    typing_ = false;
}

void EditModel::ReplaceSelection(std::u16string_view text, Undo undo)
{
    const int start = SelectionStart();
    const std::u16string removed(Selected());
    if (removed.empty() && text.empty())
        return;
    const bool continues = undo == Undo::Typing && typing_ && removed.empty() && last_ &&
                           start == last_->start + static_cast<int>(last_->inserted.size());
    if (continues)
        last_->inserted += text;
    else if (undo != Undo::No)
        last_ = Change{start, removed, std::u16string(text)};
    text_.replace(static_cast<size_t>(start), removed.size(), text);
    anchor_ = caret_ = start + static_cast<int>(text.size());
    typing_ = undo == Undo::Typing;
    modified_ = true;
}

bool EditModel::UndoLast()
{
    if (!last_)
        return false;
    Change change = std::move(*last_);
    text_.replace(static_cast<size_t>(change.start), change.inserted.size(), change.removed);
    anchor_ = change.start;
    caret_ = change.start + static_cast<int>(change.removed.size());
    last_ = Change{change.start, std::move(change.inserted), std::move(change.removed)};
    typing_ = false;
    modified_ = true;
    return true;
}

}  // namespace ce
