// Dialogs from templates: creation in the platform's order, the default
// dialog procedure, ending, and controls by id.
#include "user/dialog_manager.h"
#include "user/modal_loop.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/resources.h>

#include <map>
#include <mutex>

namespace ce {

namespace {

// The dialog manager's records by dialog window, for every thread's dialogs.
class DialogStates {
public:
    static DialogStates& Instance()
    {
        static auto* states = new DialogStates;
        return *states;
    }
    std::shared_ptr<DialogState> Find(HWND dialog)
    {
        std::lock_guard guard(lock_);
        auto it = states_.find(dialog);
        return it == states_.end() ? nullptr : it->second;
    }
    void Add(HWND dialog, std::shared_ptr<DialogState> state)
    {
        std::lock_guard guard(lock_);
        states_[dialog] = std::move(state);
    }
    std::shared_ptr<DialogState> Remove(HWND dialog)
    {
        std::lock_guard guard(lock_);
        auto node = states_.extract(dialog);
        return node ? node.mapped() : nullptr;
    }

private:
    std::mutex lock_;
    std::map<HWND, std::shared_ptr<DialogState>> states_;
};

// Messages whose answer the dialog procedure returns itself rather than
// through DWLP_MSGRESULT: a brush for the WM_CTLCOLOR* messages.
bool AnswersDirectly(UINT message)
{
    return message == WM_INITDIALOG || message == WM_COMPAREITEM || IsControlColourMessage(message);
}

// The pixel rectangle of a dialog: the template's dialog units placed
// relative to the owner's client area (the screen with DS_ABSALIGN or
// without an owner), centred on the work area with DS_CENTER, and kept on
// the screen as the platform keeps its dialogs.
RECT DialogRect(const DialogTemplate& t, SIZE base, HWND owner)
{
    RECT r = DialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, base);
    if (t.style & WS_CHILD)
        return r;
    POINT origin{0, 0};
    if (owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &origin);
    OffsetRect(&r, origin.x, origin.y);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int top = cedev::TaskbarHeight(screenWidth, screenHeight);
    const int width = std::min<int>(r.right - r.left, screenWidth);
    const int height = std::min<int>(r.bottom - r.top, screenHeight - top);
    if (t.style & DS_CENTER) {
        r.left = (screenWidth - width) / 2;
        r.top = top + (screenHeight - top - height) / 2;
    }
    r.left = std::clamp<LONG>(r.left, 0, screenWidth - width);
    r.top = std::clamp<LONG>(r.top, top, screenHeight - height);
    return RECT{r.left, r.top, r.left + width, r.top + height};
}

LPCWSTR ClassOf(const NameOrOrdinal& windowClass)
{
    if (windowClass.IsOrdinal())
        return PredefinedControlClass(windowClass.ordinal);
    return windowClass.name.c_str();
}

// A title given as an ordinal (an icon's resource id for a Static) reaches
// the control as its sz_Or_Ord array, as the platform passes it.
struct ControlTitle {
    WCHAR ordinal[3] = {};
    LPCWSTR text = nullptr;
    explicit ControlTitle(const NameOrOrdinal& title)
    {
        if (title.IsOrdinal()) {
            ordinal[0] = 0xFFFF;
            ordinal[1] = title.ordinal;
            text = ordinal;
        } else {
            text = title.name.c_str();
        }
    }
};

// One control, in template order, with the dialog's font.
bool CreateControl(HWND dialog, HINSTANCE instance, const DialogTemplateItem& item, DialogState& state)
{
    LPCWSTR className = ClassOf(item.windowClass);
    const RECT r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, state.baseUnits);
    const ControlTitle title(item.title);
    HWND control = className ? CreateWindowExW(item.exStyle, className, title.text, item.style | WS_CHILD, r.left,
                                               r.top, r.right - r.left, r.bottom - r.top, dialog,
                                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                               const_cast<WORD*>(item.creationData))
                             : nullptr;
    if (!control)
        return false;
    if (state.font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    if (!state.defaultId && (DialogCode(control) & DLGC_DEFPUSHBUTTON))
        state.defaultId = static_cast<WORD>(item.id);
    return true;
}

// The dialog window, with its procedure installed before anything is sent
// to it but its creation messages: a control that measures itself through
// its parent (WM_MEASUREITEM) while it is created reaches the procedure.
HWND CreateDialogWindow(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                        const std::shared_ptr<DialogState>& state)
{
    const RECT r = DialogRect(t, state->baseUnits, owner);
    LPCWSTR className = t.windowClass.Empty() ? WC_DIALOG : ClassOf(t.windowClass);
    const DWORD style = t.style & ~WS_VISIBLE;
    HWND dialog = CreateWindowExW(t.exStyle, className, t.title.c_str(), style, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, owner, nullptr, instance, reinterpret_cast<LPVOID>(param));
    if (!dialog)
        return nullptr;
    DialogStates::Instance().Add(dialog, state);
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (state->font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    return dialog;
}

bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, DialogState& state)
{
    for (const DialogTemplateItem& item : t.items) {
        if (!CreateControl(dialog, instance, item, state) && !(t.style & DS_NOFAILCREATE))
            return false;
    }
    return true;
}

// WM_INITDIALOG names the control that will get the focus; TRUE lets the
// dialog manager give it, FALSE says the procedure placed the focus itself.
// A dialog that is not showing yet holds the focus until it is activated.
void InitDialog(HWND dialog, LPARAM param, DialogState& state)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!setFocus || !IsWindow(dialog))
        return;
    state.savedFocus = first;
    if (first)
        SetDialogFocus(dialog, first);
}

}  // namespace

std::shared_ptr<DialogState> FindDialogState(HWND dialog)
{
    return DialogStates::Instance().Find(dialog);
}

namespace {

// A modeless dialog shows at the end when its template asks to; a modal one
// shows in its loop, unless it ended already.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc,
                              LPARAM param, bool modeless, bool asChild = false)
{
    auto t = ParseDialogTemplate(data, size);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (asChild)
        t->style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME)) |
                   WS_CHILD | DS_CONTROL;
    auto state = std::make_shared<DialogState>();
    if (t->font)
        state->font = CreateDialogFont(*t->font);
    state->baseUnits = BaseUnitsOf(state->font);
    HWND dialog = CreateDialogWindow(*t, instance, owner, proc, param, state);
    if (!dialog) {
        if (state->font)
            DeleteObject(state->font);
        return nullptr;
    }
    if (!CreateControls(dialog, instance, *t, *state)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    InitDialog(dialog, param, *state);
    if (!IsWindow(dialog))
        return nullptr;
    if (modeless && (t->style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace

HWND CreateChildDialog(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM param)
{
    return CreateDialogFromTemplate(instance, data, size, parent, proc, param, true, true);
}

namespace {

// A template of a module's resources, with the bytes it may hold.
bool FindDialogTemplate(HINSTANCE instance, LPCWSTR name, const void** data, size_t* size)
{
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (!resource)
        return false;
    *data = LockResource(LoadResource(instance, resource));
    *size = SizeofResource(instance, resource);
    return *data != nullptr;
}

}  // namespace

}  // namespace ce

using namespace ce;

// The platform reads a template given only by its address without knowing
// its length: its own fields say where it ends.
CE_API HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM param)
{
    return CreateDialogFromTemplate(instance, dialogTemplate, SIZE_MAX, owner, proc, param, true);
}

CE_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!FindDialogTemplate(instance, name, &data, &size))
        return nullptr;
    return CreateDialogFromTemplate(instance, data, size, owner, proc, param, true);
}

CE_API INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM param)
{
    return RunModalDialog(owner, [&](HWND modalOwner) {
        return CreateDialogFromTemplate(instance, dialogTemplate, SIZE_MAX, modalOwner, proc, param, false);
    });
}

CE_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!FindDialogTemplate(instance, name, &data, &size))
        return -1;
    return RunModalDialog(owner, [&](HWND modalOwner) {
        return CreateDialogFromTemplate(instance, data, size, modalOwner, proc, param, false);
    });
}

// Only marks the dialog: the modal loop ends when it next looks, so a
// dialog ended during WM_INITDIALOG is never shown. A message wakes a loop
// that waits.
CE_API BOOL EndDialog(HWND dialog, INT_PTR result)
{
    auto state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

namespace {

// The focus goes back to the control that had it when the dialog lost
// activation, else to the first tab stop.
void RestoreFocus(HWND dialog, const DialogState& state)
{
    HWND target = state.savedFocus;
    if (!target || !IsWindow(target) || !IsChild(dialog, target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        SetDialogFocus(dialog, target);
}

// Activation restores the focus unless a control of the dialog has it
// already (the procedure placed it); losing activation remembers it.
void OnDialogActivate(HWND dialog, WPARAM activation, DialogState& state)
{
    HWND focus = GetFocus();
    if (LOWORD(activation) == WA_INACTIVE) {
        if (focus && IsChild(dialog, focus))
            state.savedFocus = focus;
        return;
    }
    if (focus && IsChild(dialog, focus))
        return;
    RestoreFocus(dialog, state);
}

// A dialog's Close is its Cancel, unless its Cancel button is disabled.
void OnDialogClose(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel))
        return;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void ForgetDialog(HWND dialog)
{
    auto state = DialogStates::Instance().Remove(dialog);
    if (state && state->font)
        DeleteObject(state->font);
}

LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto state = FindDialogState(dialog);
    if (!state)
        return DefWindowProcW(dialog, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: {
        // The dialog's procedure may colour the dialog as its controls.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush ? brush : GetSysColorBrush(COLOR_STATIC));
        return 1;
    }
    case WM_ACTIVATE:
        OnDialogActivate(dialog, wParam, *state);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, *state);
        return 0;
    case WM_CLOSE:
        OnDialogClose(dialog);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_NEXTDLGCTL:
        return NextDialogControl(dialog, wParam, lParam);
    case DM_GETDEFID:
        return GetDefaultId(dialog);
    case DM_SETDEFID:
        return SetDefaultId(dialog, static_cast<WORD>(wParam));
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

// The dialog procedure sees each message first; what it leaves (answers
// FALSE to) gets the default handling of dialogs.
CE_API LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (message == WM_DESTROY)  // the record goes with the window whatever the procedure did
            ForgetDialog(dialog);
        if (handled || !IsWindow(dialog)) {
            if (AnswersDirectly(message))
                return handled;
            return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
        }
    }
    if (message == WM_DESTROY)
        ForgetDialog(dialog);
    return DefaultDialogMessage(dialog, message, wParam, lParam);
}
