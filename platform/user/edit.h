// The state and behaviour of one "Edit" window. Its pixels live in
// edit.cpp, its messages and the user's pen and keys in edit_messages.cpp.
#pragma once

#include "user/edit_model.h"

#include <ce/controls.h>
#include <ce/user.h>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ce {

// The margin an edit keeps left and right of its text unless told otherwise.
int DefaultEditMargin();

class Edit {
public:
    Edit(HWND window, const CREATESTRUCTW& create);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    // Answers a message the class handles, or nothing for DefWindowProcW.
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // What a change of the text tells the parent.
    enum class Origin { Editing, SetText };

    DWORD Style() const;
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool Wraps() const { return Multiline() && !(Style() & ES_AUTOHSCROLL); }
    void Notify(int code) const;

    // ---- edit.cpp: measuring, layout, scrolling, drawing
    void SetFont(HFONT font);
    int Width(char16_t ch);
    int TextWidth(std::u16string_view text);
    int RunWidth(int start, int end);
    char16_t Shown(char16_t ch) const;
    RECT FormatRect() const;
    int VisibleLines() const;
    std::vector<EditLine> Layout(std::u16string_view text);
    void Relayout();
    int LineLeft(const EditLine& line);
    POINT PositionOf(int index);
    int IndexFromPoint(POINT p);
    int LineEndIndex(int line) const;
    void ScrollToCaret();
    bool Fits(std::u16string_view text);
    void Paint();
    void DrawLine(HDC dc, int line, COLORREF text);
    void DrawCaret(HDC dc);
    bool ShowsSelection() const;
    void MirrorText() const;

    // ---- edit_messages.cpp: messages, editing, pen and keys
    std::optional<LRESULT> TextMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> LineMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> StateMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> InputMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SetText(LPCWSTR text);
    LRESULT GetSel(WPARAM start, LPARAM end) const;
    void SetSel(int start, int end);
    void MoveCaret(int anchor, int caret);
    bool Replace(std::u16string_view text, EditModel::Undo undo);
    std::u16string Fitting(std::u16string_view text, bool* truncated);
    void Changed(Origin origin);
    LRESULT LineIndex(int line) const;
    LRESULT LineLength(int index) const;
    LRESULT LineFromChar(int index) const;
    LRESULT GetLine(int line, LPARAM buffer) const;
    void SetLimit(WPARAM limit);
    void SetMargins(WPARAM which, LPARAM margins);
    LRESULT DialogCode(const MSG* msg) const;
    void OnFocus(bool focused);
    void OnPen(UINT message, LPARAM position, WPARAM keys);
    void OnKey(WPARAM key);
    void OnChar(WCHAR ch);
    void Delete(bool forward);
    int LineMove(int lines);
    int Step(int index, int direction) const;

    HWND window_;
    HWND owner_;  // the parent at creation: it hears WM_COMMAND and chooses colours
    UINT id_;
    EditModel model_;
    std::vector<EditLine> lines_{EditLine{}};
    HFONT font_ = nullptr;  // null: the system font
    HDC measure_ = nullptr;  // a memory context with the font, for widths
    std::unordered_map<char16_t, int> widths_;  // pixels per character of the font
    int lineHeight_ = 0;   // pixels
    int limit_;            // characters the user may make the text
    int leftMargin_;       // pixels
    int rightMargin_;      // pixels
    WCHAR passwordChar_;   // 0: the text shows as it is
    int topLine_ = 0;      // the first line in view
    int scrollX_ = 0;      // pixels of the lines scrolled out at the left
    bool focused_ = false;
    bool tracking_ = false;  // the pen went down on the edit and is not yet up
};

}  // namespace ce
