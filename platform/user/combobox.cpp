// The "ComboBox" class: a selection field with a button, and its items in a
// drop-down list. The list is a "ComboLBox" popup, topmost and never active,
// created with the combo box as its parent (so owned by the combo box's
// top-level window) and telling the combo box what the user does; it shows
// below the field (above it when the screen has no room below) and closes
// on a choice, a tap anywhere else, the loss of the focus or a turn of the
// screen.
#include "user/control_state.h"
#include "user/listbox.h"
#include "user/system_classes.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/dialogs.h>

#include <algorithm>
#include <string>

namespace ce {

namespace {

constexpr int kFieldPadding = 2;  // pixels between the frame and the text, above and below
constexpr int kTextInset = 3;     // pixels left of the text
constexpr int kEditId = 1001;     // the edit of a CBS_DROPDOWN, as the platform numbers it

// CB_ messages that the list answers as the LB_ message of the same meaning.
struct Forward {
    UINT combo;
    UINT list;
};
constexpr Forward kForwards[] = {
    {CB_ADDSTRING, LB_ADDSTRING},       {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_DELETESTRING, LB_DELETESTRING}, {CB_RESETCONTENT, LB_RESETCONTENT},
    {CB_GETCOUNT, LB_GETCOUNT},         {CB_GETCURSEL, LB_GETCURSEL},
    {CB_GETLBTEXT, LB_GETTEXT},         {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_SELECTSTRING, LB_SELECTSTRING}, {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},   {CB_GETITEMHEIGHT, LB_GETITEMHEIGHT},
    {CB_GETTOPINDEX, LB_GETTOPINDEX},   {CB_SETTOPINDEX, LB_SETTOPINDEX},
};

// Messages after which the field may show another item.
bool ChangesTheField(UINT message)
{
    return message == CB_DELETESTRING || message == CB_RESETCONTENT || message == CB_SELECTSTRING ||
           message == CB_INSERTSTRING || message == CB_ADDSTRING;
}

LRESULT CALLBACK ComboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

class ComboBox {
public:
    ComboBox(HWND window, const CREATESTRUCTW& create);
    ~ComboBox();
    // Makes the list (and the edit of a drop-down) once it is the window's;
    // the destructor takes them down.
    bool OnCreate(const CREATESTRUCTW& create);
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // What the combo box does with a message to its edit before the edit does.
    std::optional<LRESULT> FromEdit(UINT message, WPARAM wParam, LPARAM lParam);
    WNDPROC EditProcedure() const { return editProcedure_; }

private:
    LRESULT ToList(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return SendMessageW(list_, message, wParam, lParam);
    }
    void Notify(int code) const { NotifyParent(parent_, window_, id_, code); }
    int Current() const { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }
    std::u16string CurrentText() const;
    LRESULT GetText(size_t size, WCHAR* buffer) const;
    int ButtonWidth() const;
    void FitField();
    void OnSetFont(HFONT font, bool redraw);

    // combo box with an edit (CBS_DROPDOWN)
    bool MakeEdit(HINSTANCE instance);
    void PlaceEdit() const;
    void ShowCurrentInEdit();
    void OnEditCommand(int code);
    bool TakesKey(WPARAM key) const;
    std::optional<LRESULT> EditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    UINT DialogCode(const MSG* key) const;

    std::optional<LRESULT> ComboMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SetCurSel(int index);
    void OnListCommand(int code);
    void OnPenDown();
    void OnKey(WPARAM key);
    void OnFocus(bool focused);
    void Drop();
    void Close(bool chosen);
    RECT DropRect() const;
    void Redraw() const { InvalidateRect(window_, nullptr, FALSE); }
    void Paint() const;
    void PaintField(HDC dc, const RECT& field) const;
    void PaintButton(HDC dc, const RECT& button) const;

    HWND window_;
    HWND parent_;
    UINT id_;
    DWORD style_;
    HWND list_ = nullptr;
    HWND edit_ = nullptr;            // CBS_DROPDOWN: the field the user types in
    WNDPROC editProcedure_ = nullptr;  // the edit's own procedure
    bool settingEdit_ = false;       // the combo box, not the user, changes the edit's text
    HFONT font_ = nullptr;
    int createdHeight_;   // pixels: the field and its list, as created
    int dropHeight_ = 0;  // pixels the list may take below or above the field
    int droppedFrom_ = CB_ERR;  // the selection when the list opened
    bool dropped_ = false;
    bool focused_ = false;
};

ComboBox::ComboBox(HWND window, const CREATESTRUCTW& create)
    : window_(window),
      parent_(create.hwndParent),
      id_(static_cast<UINT>(reinterpret_cast<UINT_PTR>(create.hMenu))),
      style_(static_cast<DWORD>(create.style)),
      createdHeight_(create.cy)
{
}

// The edit outlives the combo box's state by a moment: it gets its own
// procedure back to be destroyed with.
ComboBox::~ComboBox()
{
    if (edit_)
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure_));
    if (list_)
        DestroyWindow(list_);
}

// The height given at creation is the field and its dropped list together,
// as dialog templates give it; the window keeps only the field's height.
bool ComboBox::OnCreate(const CREATESTRUCTW& create)
{
    DWORD listStyle = WS_POPUP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (style_ & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style_ & WS_VSCROLL)
        listStyle |= WS_VSCROLL;
    list_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", u"", listStyle, 0, 0, create.cx,
                            create.cy, window_, nullptr, create.hInstance, nullptr);
    if (!list_)
        return false;
    // Scripts give combo boxes WS_VSCROLL for their list, which has it now;
    // the field itself has no scroll bar.
    const auto style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
    if (style & (WS_VSCROLL | WS_HSCROLL))
        SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    FitField();
    return (style_ & CBS_DROPDOWNLIST) != CBS_DROPDOWN || MakeEdit(create.hInstance);
}

// The field is one row of the list's font high; the rest of the height
// given at creation is the list's.
void ComboBox::FitField()
{
    const int fieldHeight = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0)) + 2 * (1 + kFieldPadding);
    dropHeight_ = std::max(0, createdHeight_ - fieldHeight);
    RECT frame;
    GetWindowRect(window_, &frame);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    PlaceEdit();
}

// A dialog sets its font after creating its controls: the field grows or
// shrinks with the rows.
void ComboBox::OnSetFont(HFONT font, bool redraw)
{
    font_ = font;
    ToList(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (edit_)
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    FitField();
    if (redraw)
        Redraw();
}

std::u16string ComboBox::CurrentText() const
{
    const int current = Current();
    if (current == CB_ERR)
        return {};
    std::u16string text(static_cast<size_t>(std::max<LRESULT>(0, ToList(LB_GETTEXTLEN, current, 0))), u'\0');
    ToList(LB_GETTEXT, current, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

// The field's text is the selected item's; it is cut to the buffer.
LRESULT ComboBox::GetText(size_t size, WCHAR* buffer) const
{
    if (!buffer || size == 0)
        return 0;
    const std::u16string text = CurrentText();
    const size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.c_str(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

int ComboBox::ButtonWidth() const
{
    RECT client;
    GetClientRect(window_, &client);
    return client.bottom;  // a square button
}

// While the list shows, Enter and Escape answer it, not the dialog; the
// action key opens it rather than pressing the default button.
UINT ComboBox::DialogCode(const MSG* key) const
{
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const bool actionKey = key && key->message == WM_KEYDOWN && key->wParam == cedev::kActionKey;
    if (dropped_ || actionKey)
        code |= DLGC_WANTMESSAGE;
    return code;
}

// ---- Messages ---------------------------------------------------------------------

std::optional<LRESULT> ComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (edit_) {
        if (auto result = EditMessage(message, wParam, lParam))
            return result;
    }
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills every pixel
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == list_ && list_)
            OnListCommand(HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The parent chooses the colours of the combo box's parts too.
        return SendMessageW(parent_, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_LBUTTONDOWN:
        OnPenDown();
        return 0;
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    case WM_CHAR:
        ToList(WM_CHAR, wParam, lParam);  // the next item that starts with it
        return 0;
    case WM_GETTEXT:
        return GetText(wParam, reinterpret_cast<WCHAR*>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(CurrentText().size());
    default:
        return ComboMessage(message, wParam, lParam);
    }
}

std::optional<LRESULT> ComboBox::ComboMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_SETCURSEL:
        return SetCurSel(static_cast<int>(wParam));
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop();
        else
            Close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam)
            return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DropRect();
        return TRUE;
    case CB_SETITEMHEIGHT:
        return ToList(LB_SETITEMHEIGHT, 0, lParam);
    default:
        break;
    }
    for (const Forward& forward : kForwards) {
        if (forward.combo != message)
            continue;
        const LRESULT result = ToList(forward.list, wParam, lParam);
        if (message == CB_SELECTSTRING || message == CB_RESETCONTENT)
            ShowCurrentInEdit();
        if (ChangesTheField(message))
            Redraw();
        return result;
    }
    return std::nullopt;
}

// An index out of range clears the selection and answers CB_ERR.
LRESULT ComboBox::SetCurSel(int index)
{
    const int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
    const bool valid = index >= 0 && index < count;
    ToList(LB_SETCURSEL, valid ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
    ShowCurrentInEdit();
    Redraw();
    return valid ? index : CB_ERR;
}

void ComboBox::OnListCommand(int code)
{
    switch (code) {
    case LBN_SELCHANGE:
        ShowCurrentInEdit();
        Redraw();
        Notify(CBN_SELCHANGE);
        break;
    case kComboListChosen:
        Close(true);
        break;
    case kComboListCancelled:
        Close(false);
        break;
    default:
        break;
    }
}

// With an edit the pen reaches the combo box itself only on the button.
void ComboBox::OnPenDown()
{
    HWND focus = edit_ ? edit_ : window_;
    if (GetFocus() != focus)
        SetFocus(focus);
    if (GetFocus() == focus)
        Drop();
}

// F4, Alt+Down and Alt+Up open and close the list, and so does the
// action key, the one key a pocket device is sure to have for it. Enter
// and Escape answer only an open list; arrows move the selection whether
// the list shows or not.
void ComboBox::OnKey(WPARAM key)
{
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || key == cedev::kActionKey || (alt && (key == VK_DOWN || key == VK_UP))) {
        dropped_ ? Close(true) : Drop();
        return;
    }
    switch (key) {
    case VK_RETURN:
        Close(true);
        return;
    case VK_ESCAPE:
        Close(false);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        ToList(WM_KEYDOWN, key, 0);  // moves the selection; the list tells us
        return;
    default:
        return;
    }
}

void ComboBox::OnFocus(bool focused)
{
    focused_ = focused;
    if (!focused)
        Close(false);
    Redraw();
    Notify(focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// ---- The edit of a CBS_DROPDOWN ----------------------------------------------------

// A drop-down combo box types into an "Edit" child of its own; the combo
// box hears the edit's keys before it and its notifications after.
bool ComboBox::MakeEdit(HINSTANCE instance)
{
    DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_COMBOBOX;
    if (style_ & CBS_AUTOHSCROLL)
        style |= ES_AUTOHSCROLL;
    edit_ = CreateWindowExW(0, u"Edit", u"", style, 0, 0, 0, 0, window_,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), instance, nullptr);
    if (!edit_)
        return false;
    editProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProcedure)));
    PlaceEdit();
    return true;
}

// The field left of the button, inside the frame.
void ComboBox::PlaceEdit() const
{
    if (!edit_)
        return;
    RECT client;
    GetClientRect(window_, &client);
    MoveWindow(edit_, 1, 1, std::max(0, static_cast<int>(client.right) - ButtonWidth() - 1),
               std::max(0, static_cast<int>(client.bottom) - 2), TRUE);
}

// The chosen item's text replaces what the edit holds, all selected; the
// user did not type it, so no CBN_EDITCHANGE.
void ComboBox::ShowCurrentInEdit()
{
    if (!edit_)
        return;
    const std::u16string text = CurrentText();
    settingEdit_ = true;
    SetWindowTextW(edit_, text.c_str());
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    settingEdit_ = false;
}

void ComboBox::OnEditCommand(int code)
{
    switch (code) {
    case EN_SETFOCUS:
        focused_ = true;
        Notify(CBN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        focused_ = false;
        Close(false);
        Notify(CBN_KILLFOCUS);
        break;
    case EN_UPDATE:
    case EN_CHANGE:
        if (!settingEdit_)
            Notify(code == EN_UPDATE ? CBN_EDITUPDATE : CBN_EDITCHANGE);
        break;
    default:
        break;
    }
}

// The combo box's own messages that its edit answers.
std::optional<LRESULT> ComboBox::EditMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) != edit_)
            return std::nullopt;
        OnEditCommand(HIWORD(wParam));
        return 0;
    case WM_SETFOCUS:
        SetFocus(edit_);  // the edit takes the keys and tells of the focus
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_SETTEXT: {
        settingEdit_ = true;
        const LRESULT result = SendMessageW(edit_, message, wParam, lParam);
        settingEdit_ = false;
        return result;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return SendMessageW(edit_, message, wParam, lParam);
    case CB_LIMITTEXT:
        SendMessageW(edit_, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return SendMessageW(edit_, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:  // -1 in a word: as EM_SETSEL takes -1
        SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                     static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    default:
        return std::nullopt;
    }
}

// Keys that move in the list or open and close it; the edit keeps the
// others (Home, End and the side arrows move its caret).
bool ComboBox::TakesKey(WPARAM key) const
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F4:
    case cedev::kActionKey:
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        return dropped_;
    default:
        return false;
    }
}

// The dialog manager asks the edit, which has the focus, what it wants:
// what an edit wants and what the combo box wants.
std::optional<LRESULT> ComboBox::FromEdit(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (!TakesKey(wParam))
            return std::nullopt;
        OnKey(wParam);
        return 0;
    case WM_GETDLGCODE:
        return CallWindowProcW(editProcedure_, edit_, message, wParam, lParam) |
               DialogCode(reinterpret_cast<const MSG*>(lParam));
    default:
        return std::nullopt;
    }
}

LRESULT CALLBACK ComboEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* combo = ControlState<ComboBox>(GetParent(edit));
    if (!combo)
        return DefWindowProcW(edit, message, wParam, lParam);
    if (auto result = combo->FromEdit(message, wParam, lParam))
        return *result;
    return CallWindowProcW(combo->EditProcedure(), edit, message, wParam, lParam);
}

// ---- The drop-down list ---------------------------------------------------------

// Screen pixels: below the field, or above it when the screen has no room.
RECT ComboBox::DropRect() const
{
    RECT field;
    GetWindowRect(window_, &field);
    RECT frame, client;
    GetWindowRect(list_, &frame);
    GetClientRect(list_, &client);
    const int chrome = (frame.bottom - frame.top) - client.bottom;
    const int row = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0));
    const int count = std::max(1, static_cast<int>(ToList(LB_GETCOUNT, 0, 0)));
    const int rows = std::clamp(dropHeight_ / row, 1, count);
    const int height = rows * row + chrome;
    int top = field.bottom;
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
        top = field.top - height;
    return {field.left, top, field.right, top + height};
}

void ComboBox::Drop()
{
    if (dropped_ || !list_)
        return;
    Notify(CBN_DROPDOWN);
    const RECT r = DropRect();
    SetWindowPos(list_, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    const int current = Current();
    if (current != CB_ERR)
        ToList(LB_SETTOPINDEX, static_cast<WPARAM>(current), 0);
    droppedFrom_ = current;
    dropped_ = true;
    ShowWindow(list_, SW_SHOWNOACTIVATE);
    SetCapture(list_);
    Redraw();
}

// A list closed without a choice leaves the selection it was opened with:
// a selection the user moved to in it is taken back, and the parent,
// which heard CBN_SELCHANGE for the move, hears it for the return too.
void ComboBox::Close(bool chosen)
{
    if (!dropped_)
        return;
    dropped_ = false;
    if (GetCapture() == list_)
        ReleaseCapture();
    Notify(chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!chosen && Current() != droppedFrom_) {
        ToList(LB_SETCURSEL, static_cast<WPARAM>(droppedFrom_), 0);
        ShowCurrentInEdit();
        Notify(CBN_SELCHANGE);
    }
    ShowWindow(list_, SW_HIDE);
    Notify(CBN_CLOSEUP);
    Redraw();
}

// ---- Drawing --------------------------------------------------------------------

void ComboBox::Paint() const
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window_, &client);
        SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
        SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME)));
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
        const int button = ButtonWidth();
        if (!edit_)
            PaintField(dc, {1, 1, client.right - button, client.bottom - 1});
        PaintButton(dc, {client.right - button, 0, client.right, client.bottom});
    }
    EndPaint(window_, &paint);
}

void ComboBox::PaintField(HDC dc, const RECT& field) const
{
    const bool disabled = !IsWindowEnabled(window_);
    const bool highlighted = focused_ && !dropped_ && !disabled;
    RECT inner = field;
    InflateRect(&inner, -1, -1);
    FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
    if (highlighted)
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF colour = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (disabled)
        colour = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    RECT text = field;
    text.left += kTextInset;
    const std::u16string label = CurrentText();
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The button: a frame and a downward triangle, grey when disabled.
void ComboBox::PaintButton(HDC dc, const RECT& button) const
{
    RECT face = button;
    InflateRect(&face, -1, -1);
    FillRect(dc, &face, GetSysColorBrush(dropped_ ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    RECT edge{button.left, button.top, button.left + 1, button.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
    const bool disabled = !IsWindowEnabled(window_);
    HBRUSH ink = GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    const int width = (button.right - button.left) / 2 | 1;  // odd, so the tip is one pixel
    const int left = (button.left + button.right - width) / 2;
    const int top = (button.top + button.bottom - (width + 1) / 2) / 2;
    for (int row = 0; row < (width + 1) / 2; ++row) {
        RECT line{left + row, top + row, left + width - row, top + row + 1};
        FillRect(dc, &line, ink);
    }
}

}  // namespace

LRESULT CALLBACK ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulControlProcedure<ComboBox>(window, message, wParam, lParam);
}

}  // namespace ce
