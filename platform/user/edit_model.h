// The text of one "Edit" window and what editing does to it, apart from its
// pixels: the selection (an anchor and the caret, its active end), one level
// of undo, the modified flag, and the lines the text breaks into.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

// One line of an edit's text: where it starts and how many characters it
// shows. Its break (CR LF, or nothing after a word wrap) is not counted.
struct EditLine {
    int start = 0;
    int length = 0;
    int End() const { return start + length; }
};

// The width in pixels of one character as the edit shows it.
using CharWidth = std::function<int(char16_t)>;

// The line break of a multi-line edit.
inline constexpr std::u16string_view kEditLineBreak = u"\r\n";

// Breaks `text` at each CR LF and, when wrapWidth > 0, after the last space
// that lets a line fit in wrapWidth pixels (within a word that is wider than
// a line by itself). Spaces at a wrap stay at the end of their line.
std::vector<EditLine> BreakLines(std::u16string_view text, int wrapWidth, const CharWidth& width);

// The index of the line that shows the caret at `index`: at a wrap, the
// caret stands at the start of the next line.
int LineOfIndex(const std::vector<EditLine>& lines, int index);

class EditModel {
public:
    const std::u16string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::u16string_view Selected() const;

    // The whole text anew: the caret at the start, nothing to take back,
    // not modified.
    void SetText(std::u16string_view text);
    // Both ends are clamped to the text. Ends a run of typing.
    void Select(int anchor, int caret);
    // Replaces the selection with `text`, the caret after it, and marks the
    // text modified. An undoable change can be taken back by Undo; typing
    // merges characters typed one after another into one change.
    enum class Undo { No, Yes, Typing };
    void ReplaceSelection(std::u16string_view text, Undo undo);
    bool CanUndo() const { return last_.has_value(); }
    // Takes back the last change and selects what came back; a second
    // Undo takes back the first.
    bool UndoLast();
    void EmptyUndo() { last_.reset(); }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

private:
    // The change that Undo takes back: at `start`, `inserted` replaced `removed`.
    struct Change {
        int start;
        std::u16string removed;
        std::u16string inserted;
    };

    std::u16string text_;
    int anchor_ = 0;
    int caret_ = 0;
    std::optional<Change> last_;
    bool typing_ = false;  // the last change was typing that the next character continues
    bool modified_ = false;
};

}  // namespace ce
