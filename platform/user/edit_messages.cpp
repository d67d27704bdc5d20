// The "Edit" class's messages: its procedure, the EM_ messages a program
// sends, and the pen and keys of the user. The parent hears of every change
// of the text as EN_UPDATE before the edit shows it and EN_CHANGE after.
#include "protocol/protocol.h"
#include "user/control_state.h"
#include "user/edit.h"
#include "user/system_classes.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/dialogs.h>

#include <algorithm>

namespace ce {

namespace {

// What EM_LIMITTEXT allows, from the platform's documentation: 0 asks for
// these defaults, and a larger limit is cut to the most each kind takes.
constexpr int kSingleLineMost = 0x7FFE;
constexpr int kMultiLineZero = 0xFFFF;
constexpr int kMultiLineMost = 0x7FFFFFFE;
// EM_GETSEL's answer holds two words; larger positions make it -1.
constexpr int kMostInWord = 0xFFFF;

int AsInt(WPARAM value)
{
    return static_cast<int>(static_cast<INT_PTR>(value));
}

}  // namespace

std::optional<LRESULT> Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills every pixel
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam));
        Relayout();
        ScrollToCaret();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_SIZE:
        Relayout();
        ScrollToCaret();
        return 0;
    default:
        break;
    }
    if (auto r = TextMessage(message, wParam, lParam))
        return r;
    if (auto r = SelectionMessage(message, wParam, lParam))
        return r;
    if (auto r = LineMessage(message, wParam, lParam))
        return r;
    if (auto r = StateMessage(message, wParam, lParam))
        return r;
    return InputMessage(message, wParam, lParam);
}

// ---- Text -----------------------------------------------------------------------

std::optional<LRESULT> Edit::TextMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return SetText(reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const size_t count = std::min(model_.Text().size(), static_cast<size_t>(wParam) - 1);
        model_.Text().copy(buffer, count);
        buffer[count] = u'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return model_.Length();
    case EM_REPLACESEL:
        if (lParam && Replace(reinterpret_cast<LPCWSTR>(lParam), wParam ? EditModel::Undo::Yes : EditModel::Undo::No))
            Changed(Origin::Editing);
        return 0;
    case WM_CLEAR:
        if (!ReadOnly() && Replace(u"", EditModel::Undo::Yes))
            Changed(Origin::Editing);
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        if (ReadOnly() || !model_.UndoLast())
            return FALSE;
        Changed(Origin::Editing);
        return TRUE;
    case EM_CANUNDO:
        return model_.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        model_.EmptyUndo();
        return 0;
    default:
        return std::nullopt;
    }
}

// WM_SETTEXT takes any length, whatever the limit: the limit is the user's.
LRESULT Edit::SetText(LPCWSTR text)
{
    model_.SetText(text ? text : u"");
    topLine_ = 0;
    scrollX_ = 0;
    Changed(Origin::SetText);
    return TRUE;
}

// The part of `text` that may replace the selection: as much as the limit
// leaves room for and, without automatic scrolling, as much as the edit
// shows. `truncated` tells whether some was left out.
std::u16string Edit::Fitting(std::u16string_view text, bool* truncated)
{
    const int kept = model_.Length() - (model_.SelectionEnd() - model_.SelectionStart());
    size_t count = std::min(text.size(), static_cast<size_t>(std::max(0, limit_ - kept)));
    auto fits = [&](size_t n) {
        std::u16string after = model_.Text();
        after.replace(static_cast<size_t>(model_.SelectionStart()),
                      static_cast<size_t>(model_.SelectionEnd() - model_.SelectionStart()), text.substr(0, n));
        return Fits(after);
    };
    if (!fits(count)) {
        size_t low = 0, high = count;  // fits(low); !fits(high)
        while (high - low > 1) {
            const size_t middle = low + (high - low) / 2;
            (fits(middle) ? low : high) = middle;
        }
        count = low;
    }
    // A line break goes in whole or not at all.
    if (count > 0 && count < text.size() && text[count - 1] == u'\r' && text[count] == u'\n')
        --count;
    *truncated = count < text.size();
    return std::u16string(text.substr(0, count));
}

// Replaces the selection with what fits of `text`; EN_MAXTEXT tells the
// parent when some did not. Answers whether the text changed.
bool Edit::Replace(std::u16string_view text, EditModel::Undo undo)
{
    bool truncated = false;
    const std::u16string fitting = Fitting(text, &truncated);
    if (truncated)
        Notify(EN_MAXTEXT);
    if (fitting.empty() && !model_.HasSelection())
        return false;
    model_.ReplaceSelection(fitting, undo);
    return true;
}

// The text changed: the lines follow, the caret stays in view, the window's
// record learns the text, and the parent hears EN_UPDATE before the new text
// shows and EN_CHANGE after. As documented, a multi-line edit sends no
// EN_CHANGE for WM_SETTEXT; a single-line one does.
void Edit::Changed(Origin origin)
{
    Relayout();
    ScrollToCaret();
    MirrorText();
    Notify(EN_UPDATE);
    UpdateWindow(window_);
    if (origin != Origin::SetText || !Multiline())
        Notify(EN_CHANGE);
}

// ---- Selection ------------------------------------------------------------------

std::optional<LRESULT> Edit::SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETSEL:
        return GetSel(wParam, lParam);
    case EM_SETSEL:
        SetSel(AsInt(wParam), static_cast<int>(lParam));
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret();
        return TRUE;
    default:
        return std::nullopt;
    }
}

LRESULT Edit::GetSel(WPARAM start, LPARAM end) const
{
    const int from = model_.SelectionStart();
    const int to = model_.SelectionEnd();
    if (auto* out = reinterpret_cast<DWORD*>(start))
        *out = static_cast<DWORD>(from);
    if (auto* out = reinterpret_cast<DWORD*>(end))
        *out = static_cast<DWORD>(to);
    if (from > kMostInWord || to > kMostInWord)
        return -1;
    return MAKELONG(from, to);
}

// A start of -1 removes the selection and leaves the caret; an end of -1
// (or any negative end) is the end of the text. As the platform's
// documentation has it, the caret goes to the greater of the two ends.
void Edit::SetSel(int start, int end)
{
    if (start < 0) {
        MoveCaret(model_.Caret(), model_.Caret());
        return;
    }
    if (end < 0)
        end = model_.Length();
    model_.Select(std::min(start, end), std::max(start, end));
    InvalidateRect(window_, nullptr, FALSE);
}

// The user moved the caret: the view follows it.
void Edit::MoveCaret(int anchor, int caret)
{
    model_.Select(anchor, caret);
    ScrollToCaret();
    InvalidateRect(window_, nullptr, FALSE);
}

// ---- Lines ------------------------------------------------------------------------

std::optional<LRESULT> Edit::LineMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lines_.size());
    case EM_LINEINDEX:
        return LineIndex(AsInt(wParam));
    case EM_LINELENGTH:
        return LineLength(AsInt(wParam));
    case EM_LINEFROMCHAR:
        return LineFromChar(AsInt(wParam));
    case EM_GETLINE:
        return GetLine(AsInt(wParam), lParam);
    case EM_GETFIRSTVISIBLELINE:
        return Multiline() ? topLine_ : IndexFromPoint({FormatRect().left, FormatRect().top});
    default:
        return std::nullopt;
    }
}

// -1: the line of the caret.
LRESULT Edit::LineIndex(int line) const
{
    if (line < 0)
        line = LineOfIndex(lines_, model_.Caret());
    if (line >= static_cast<int>(lines_.size()))
        return -1;
    return lines_[static_cast<size_t>(line)].start;
}

// -1: the characters left unselected on the lines the selection touches. A
// single-line edit answers its length for any index.
LRESULT Edit::LineLength(int index) const
{
    if (index < 0) {
        const EditLine& first = lines_[static_cast<size_t>(LineOfIndex(lines_, model_.SelectionStart()))];
        const EditLine& last = lines_[static_cast<size_t>(LineOfIndex(lines_, model_.SelectionEnd()))];
        return (model_.SelectionStart() - first.start) + std::max(0, last.End() - model_.SelectionEnd());
    }
    if (index > model_.Length())
        return 0;
    return lines_[static_cast<size_t>(LineOfIndex(lines_, index))].length;
}

// -1: the line where the selection starts (the caret's, without one).
LRESULT Edit::LineFromChar(int index) const
{
    if (index < 0)
        index = model_.SelectionStart();
    return LineOfIndex(lines_, std::min(index, model_.Length()));
}

// The buffer's first word holds its size in characters; the line is
// copied without a terminator.
LRESULT Edit::GetLine(int line, LPARAM buffer) const
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (!out || line < 0 || line >= static_cast<int>(lines_.size()))
        return 0;
    const EditLine& l = lines_[static_cast<size_t>(line)];
    const size_t count = std::min(static_cast<size_t>(*reinterpret_cast<const WORD*>(out)), static_cast<size_t>(l.length));
    model_.Text().copy(out, count, static_cast<size_t>(l.start));
    return static_cast<LRESULT>(count);
}

// ---- State --------------------------------------------------------------------------

std::optional<LRESULT> Edit::StateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return model_.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        model_.SetModified(wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        SetLimit(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return limit_;
    case EM_SETREADONLY: {
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        SetWindowLongPtrW(window_, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
        InvalidateRect(window_, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        if (!Multiline()) {
            passwordChar_ = static_cast<WCHAR>(wParam);
            widths_.clear();
            Relayout();
            ScrollToCaret();
            MirrorText();
        }
        return 0;
    case EM_GETPASSWORDCHAR:
        return passwordChar_;
    case EM_SETMARGINS:
        SetMargins(wParam, lParam);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(leftMargin_, rightMargin_);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    default:
        return std::nullopt;
    }
}

void Edit::SetLimit(WPARAM limit)
{
    const size_t most = Multiline() ? kMultiLineMost : kSingleLineMost;
    if (limit == 0)
        limit_ = Multiline() ? kMultiLineZero : kSingleLineMost;
    else
        limit_ = static_cast<int>(std::min(static_cast<size_t>(limit), most));
}

void Edit::SetMargins(WPARAM which, LPARAM margins)
{
    auto margin = [](WORD value) { return value == EC_USEFONTINFO ? DefaultEditMargin() : static_cast<int>(value); };
    if (which & EC_LEFTMARGIN)
        leftMargin_ = margin(LOWORD(margins));
    if (which & EC_RIGHTMARGIN)
        rightMargin_ = margin(HIWORD(margins));
    Relayout();
    ScrollToCaret();
}

// ---- The user -------------------------------------------------------------------------

// Every edit keeps characters and arrows and takes EM_SETSEL when the
// dialog manager focuses it. A multi-line edit keeps every key but those
// that move about the dialog: Tab, Escape, and Enter (or the action key)
// unless ES_WANTRETURN asks for Enter.
LRESULT Edit::DialogCode(const MSG* msg) const
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multiline())
        return code;
    code |= DLGC_WANTALLKEYS;
    if (msg && msg->message == WM_KEYDOWN) {
        const WPARAM key = msg->wParam;
        const bool enter = key == VK_RETURN && (Style() & ES_WANTRETURN);
        if (key == VK_TAB || key == VK_ESCAPE || key == cedev::kActionKey || (key == VK_RETURN && !enter))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    }
    return code;
}

void Edit::OnFocus(bool focused)
{
    focused_ = focused;
    if (!focused && tracking_) {
        tracking_ = false;
        ReleaseCapture();
    }
    InvalidateRect(window_, nullptr, FALSE);
    Notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

std::optional<LRESULT> Edit::InputMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnPen(message, lParam, wParam);
        return 0;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<WCHAR>(wParam));
        return 0;
    default:
        return std::nullopt;
    }
}

// A tap places the caret (Shift extends the selection to it); dragging
// selects from there, scrolling when the pen leaves the text.
void Edit::OnPen(UINT message, LPARAM position, WPARAM keys)
{
    const POINT p{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (message == WM_LBUTTONDOWN) {
        if (GetFocus() != window_)
            SetFocus(window_);
        SetCapture(window_);
        tracking_ = true;
        const int index = IndexFromPoint(p);
        MoveCaret((keys & MK_SHIFT) ? model_.Anchor() : index, index);
        return;
    }
    if (!tracking_)
        return;
    MoveCaret(model_.Anchor(), IndexFromPoint(p));
    if (message == WM_LBUTTONUP) {
        tracking_ = false;
        ReleaseCapture();
    }
}

// One character to either side; a line break is one step.
int Edit::Step(int index, int direction) const
{
    const std::u16string& text = model_.Text();
    const auto breakAt = [&](int at) { return text.compare(static_cast<size_t>(std::max(0, at)), 2, kEditLineBreak) == 0 && at >= 0; };
    if (direction < 0)
        return index >= 2 && breakAt(index - 2) ? index - 2 : std::max(0, index - 1);
    return breakAt(index) ? index + 2 : std::min(model_.Length(), index + 1);
}

// The caret's place `lines` lines up or down, as near its x as the line has.
int Edit::LineMove(int lines)
{
    const int from = LineOfIndex(lines_, model_.Caret());
    const int to = std::clamp(from + lines, 0, static_cast<int>(lines_.size()) - 1);
    const POINT p = PositionOf(model_.Caret());
    return IndexFromPoint({p.x, static_cast<LONG>(FormatRect().top + (to - topLine_) * lineHeight_)});
}

void Edit::OnKey(WPARAM key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int caret = model_.Caret();
    const EditLine& line = lines_[static_cast<size_t>(LineOfIndex(lines_, caret))];
    int target;
    switch (key) {
    case VK_LEFT:
        target = Step(caret, -1);
        break;
    case VK_RIGHT:
        target = Step(caret, 1);
        break;
    case VK_UP:
    case VK_DOWN:
        target = Multiline() ? LineMove(key == VK_UP ? -1 : 1) : Step(caret, key == VK_UP ? -1 : 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (!Multiline())
            return;
        target = LineMove(key == VK_PRIOR ? -VisibleLines() : VisibleLines());
        break;
    case VK_HOME:
        target = control ? 0 : line.start;
        break;
    case VK_END:
        target = control ? model_.Length() : LineEndIndex(LineOfIndex(lines_, caret));
        break;
    case VK_DELETE:
        Delete(true);
        return;
    default:
        return;
    }
    MoveCaret(shift ? model_.Anchor() : target, target);
}

// Backspace and Delete take the selection, else the character (or the
// line break) before or after the caret.
void Edit::Delete(bool forward)
{
    if (ReadOnly())
        return;
    if (!model_.HasSelection()) {
        const int caret = model_.Caret();
        model_.Select(caret, Step(caret, forward ? 1 : -1));
    }
    if (Replace(u"", EditModel::Undo::Yes))
        Changed(Origin::Editing);
}

// Characters replace the selection. ES_NUMBER refuses all but digits
// without a sound: the device has no beep to give. Tab, Escape and other
// control characters insert nothing.
void Edit::OnChar(WCHAR ch)
{
    if (ch == VK_BACK) {
        Delete(false);
        return;
    }
    if (ReadOnly())
        return;
    std::u16string_view text;
    WCHAR converted = ch;
    if (ch == VK_RETURN) {
        if (!Multiline())
            return;
        text = kEditLineBreak;
    } else {
        if (ch < u' ' || ((Style() & ES_NUMBER) && (ch < u'0' || ch > u'9')))
            return;
        if (Style() & ES_UPPERCASE)
            converted = RaiseCase(ch);
        else if (Style() & ES_LOWERCASE)
            converted = FoldCase(ch);
        text = std::u16string_view(&converted, 1);
    }
    if (Replace(text, EditModel::Undo::Typing))
        Changed(Origin::Editing);
}

LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulControlProcedure<Edit>(window, message, wParam, lParam);
}

}  // namespace ce
