// The "Edit" class: a line (or, with ES_MULTILINE, lines) of text that the
// user types into, selects by pen and keys, and scrolls through. This file
// measures, lays out, scrolls and draws; edit_messages.cpp holds the rest.
//
// There is no system caret in this window manager: the edit draws its own,
// a steady bar inverted over the text at the caret while it has the focus.
#include "user/edit.h"

#include "user/control_drawing.h"
#include "user/control_state.h"
#include "user/user_internal.h"

#include <ce/controls.h>

#include <algorithm>
#include <string>

namespace ce {

namespace {

// A new edit takes this much typing (the platform's documented start).
constexpr int kDefaultLimit = 30000;
// The margin that suits any font: between the frame and the text, at 96 dpi.
constexpr int kFontMargin = 2;
constexpr int kCaretWidth = 1;  // at 96 dpi

}  // namespace

int DefaultEditMargin()
{
    return ScaledPixels(kFontMargin);
}

Edit::Edit(HWND window, const CREATESTRUCTW& create)
    : window_(window),
      owner_(create.hwndParent),
      id_(static_cast<UINT>(reinterpret_cast<UINT_PTR>(create.hMenu))),
      limit_(kDefaultLimit),
      leftMargin_(DefaultEditMargin()),
      rightMargin_(DefaultEditMargin()),
      passwordChar_((create.style & ES_PASSWORD) && !(create.style & ES_MULTILINE) ? u'*' : 0)
{
    measure_ = CreateCompatibleDC(nullptr);
    SetFont(nullptr);
    model_.SetText(create.lpszName ? create.lpszName : u"");
    Relayout();
}

Edit::~Edit()
{
    DeleteDC(measure_);
}

DWORD Edit::Style() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
}

void Edit::Notify(int code) const
{
    NotifyParent(owner_, window_, id_, code);
}

// ---- Measuring ------------------------------------------------------------------

void Edit::SetFont(HFONT font)
{
    font_ = font;
    SelectObject(measure_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    widths_.clear();
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure_, &metrics);
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
}

// Widths add up character by character, as the device's fonts have no kerning.
int Edit::Width(char16_t ch)
{
    auto found = widths_.find(ch);
    if (found != widths_.end())
        return found->second;
    SIZE size{};
    GetTextExtentPoint32W(measure_, &ch, 1, &size);
    widths_.emplace(ch, size.cx);
    return size.cx;
}

char16_t Edit::Shown(char16_t ch) const
{
    return passwordChar_ ? passwordChar_ : ch;
}

int Edit::TextWidth(std::u16string_view text)
{
    int width = 0;
    for (char16_t ch : text)
        width += Width(Shown(ch));
    return width;
}

int Edit::RunWidth(int start, int end)
{
    return TextWidth(std::u16string_view(model_.Text()).substr(static_cast<size_t>(start),
                                                                static_cast<size_t>(end - start)));
}

// ---- Layout ---------------------------------------------------------------------

// The client area less the margins: where the text goes.
RECT Edit::FormatRect() const
{
    RECT r;
    GetClientRect(window_, &r);
    r.left += leftMargin_;
    r.right = std::max(r.left, r.right - rightMargin_);
    return r;
}

int Edit::VisibleLines() const
{
    const RECT r = FormatRect();
    return std::max(1, static_cast<int>(r.bottom - r.top) / lineHeight_);
}

std::vector<EditLine> Edit::Layout(std::u16string_view text)
{
    if (!Multiline())
        return {EditLine{0, static_cast<int>(text.size())}};
    const RECT r = FormatRect();
    const int wrap = Wraps() ? std::max(1, static_cast<int>(r.right - r.left)) : 0;
    return BreakLines(text, wrap, [this](char16_t ch) { return Width(Shown(ch)); });
}

void Edit::Relayout()
{
    lines_ = Layout(model_.Text());
    topLine_ = std::clamp(topLine_, 0, static_cast<int>(lines_.size()) - 1);
    InvalidateRect(window_, nullptr, FALSE);
}

// Where the line's first character stands: ES_CENTER and ES_RIGHT place a
// line that is narrower than the format rectangle.
int Edit::LineLeft(const EditLine& line)
{
    const RECT r = FormatRect();
    const int spare = static_cast<int>(r.right - r.left) - RunWidth(line.start, line.End());
    int offset = 0;
    if (spare > 0 && (Style() & ES_RIGHT))
        offset = spare;
    else if (spare > 0 && (Style() & ES_CENTER))
        offset = spare / 2;
    return static_cast<int>(r.left) + offset - scrollX_;
}

// The caret's top-left for a character index, in client pixels.
POINT Edit::PositionOf(int index)
{
    const int line = LineOfIndex(lines_, index);
    const EditLine& l = lines_[static_cast<size_t>(line)];
    const int x = LineLeft(l) + RunWidth(l.start, std::min(index, l.End()));
    return {x, static_cast<LONG>(FormatRect().top + (line - topLine_) * lineHeight_)};
}

// The caret position nearest a client point: the line under it (the first
// or last for points above or below), and the nearer side of the character.
int Edit::IndexFromPoint(POINT p)
{
    const int top = static_cast<int>(FormatRect().top);
    const int row = p.y < top ? -1 - (top - 1 - p.y) / lineHeight_ : (p.y - top) / lineHeight_;
    const int line = std::clamp(topLine_ + row, 0, static_cast<int>(lines_.size()) - 1);
    const EditLine& l = lines_[static_cast<size_t>(line)];
    int x = LineLeft(l);
    for (int i = l.start; i < l.End(); ++i) {
        const int w = Width(Shown(model_.Text()[static_cast<size_t>(i)]));
        if (p.x < x + w / 2)
            return i;
        x += w;
    }
    return LineEndIndex(line);
}

// The last caret position on a line. At a wrap the line's end is the next
// line's start, so the caret stops before the space the line wrapped at.
int Edit::LineEndIndex(int line) const
{
    const EditLine& l = lines_[static_cast<size_t>(line)];
    const bool wrapped = line + 1 < static_cast<int>(lines_.size()) && lines_[static_cast<size_t>(line) + 1].start == l.End();
    return wrapped && l.length > 0 ? l.End() - 1 : l.End();
}

// Scrolls the least that shows the caret: a line up or down, pixels left or right.
void Edit::ScrollToCaret()
{
    const int caretLine = LineOfIndex(lines_, model_.Caret());
    const int visible = VisibleLines();
    int top = topLine_;
    if (caretLine < top)
        top = caretLine;
    else if (caretLine >= top + visible)
        top = caretLine - visible + 1;
    const EditLine& line = lines_[static_cast<size_t>(caretLine)];
    const RECT r = FormatRect();
    const int width = static_cast<int>(r.right - r.left);
    const int caret = RunWidth(line.start, model_.Caret());
    const int room = std::max(0, RunWidth(line.start, line.End()) + ScaledPixels(kCaretWidth) - width);
    int x = std::min(scrollX_, room);
    if (caret < x)
        x = caret;
    else if (caret + ScaledPixels(kCaretWidth) > x + width)
        x = caret + ScaledPixels(kCaretWidth) - width;
    if (top == topLine_ && x == scrollX_)
        return;
    topLine_ = top;
    scrollX_ = std::max(0, x);
    InvalidateRect(window_, nullptr, FALSE);
}

// Without ES_AUTOHSCROLL a single line takes no more text than it shows;
// without ES_AUTOVSCROLL, lines no more than the edit shows.
bool Edit::Fits(std::u16string_view text)
{
    if (!Multiline()) {
        const RECT r = FormatRect();
        return (Style() & ES_AUTOHSCROLL) || TextWidth(text) <= r.right - r.left;
    }
    return (Style() & ES_AUTOVSCROLL) || static_cast<int>(Layout(text).size()) <= VisibleLines();
}

// ---- Drawing ----------------------------------------------------------------------

bool Edit::ShowsSelection() const
{
    return model_.HasSelection() && (focused_ || (Style() & ES_NOHIDESEL));
}

void Edit::DrawLine(HDC dc, int line, COLORREF text)
{
    const EditLine& l = lines_[static_cast<size_t>(line)];
    const RECT format = FormatRect();
    const int y = static_cast<int>(format.top) + (line - topLine_) * lineHeight_;
    const RECT clip{format.left, y, format.right, y + lineHeight_};
    std::u16string shown = model_.Text().substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
    if (passwordChar_)
        std::fill(shown.begin(), shown.end(), passwordChar_);
    const int left = LineLeft(l);
    SetTextColor(dc, text);
    ExtTextOutW(dc, left, y, ETO_CLIPPED, &clip, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
    const int from = std::max(l.start, model_.SelectionStart());
    const int to = std::min(l.End(), model_.SelectionEnd());
    if (!ShowsSelection() || from >= to)
        return;
    RECT selected{left + RunWidth(l.start, from), y, left + RunWidth(l.start, to), y + lineHeight_};
    IntersectRect(&selected, &selected, &clip);
    FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ExtTextOutW(dc, left + RunWidth(l.start, from), y, ETO_CLIPPED, &selected,
                shown.c_str() + (from - l.start), static_cast<UINT>(to - from), nullptr);
}

// A bar as high as a line, inverting what it covers so that it shows on
// the text, on the window colour and on the selection alike.
void Edit::DrawCaret(HDC dc)
{
    if (!focused_ || !IsWindowEnabled(window_))
        return;
    const POINT p = PositionOf(model_.Caret());
    const RECT format = FormatRect();
    if (p.x < format.left - 1 || p.x > format.right || p.y < format.top || p.y >= format.bottom)
        return;
    PatBlt(dc, p.x, p.y, ScaledPixels(kCaretWidth), lineHeight_, DSTINVERT);
}

// A read-only or disabled edit asks its parent for the static colours, as
// the platform's edit does; text is grey while disabled.
void Edit::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc) {
        const bool enabled = IsWindowEnabled(window_) != FALSE;
        HBRUSH background = ControlBrush(window_, dc, enabled && !ReadOnly() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        const COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, background);
        HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        const int last = std::min(static_cast<int>(lines_.size()), topLine_ + VisibleLines() + 1);
        for (int line = topLine_; line < last; ++line)
            DrawLine(dc, line, text);
        DrawCaret(dc);
        SelectObject(dc, oldFont);
    }
    EndPaint(window_, &paint);
}

// The window's own record keeps what the edit shows, so that the device's
// dump of windows reads it: a password as its password characters.
void Edit::MirrorText() const
{
    std::u16string shown = model_.Text();
    if (passwordChar_)
        std::fill(shown.begin(), shown.end(), passwordChar_);
    DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

}  // namespace ce
