// What the dialog manager's files share: the record it keeps of each dialog
// beyond the window's extra bytes, dialog units and fonts, and focus moves.
#pragma once

#include "user/dialog_template.h"

#include <ce/dialogs.h>
#include <ce/gdi.h>

#include <memory>

namespace ce {

// One dialog as the dialog manager sees it. The documented slots
// (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER) live in the window's extra
// bytes; this is the rest, used only on the dialog's thread.
struct DialogState {
    HFONT font = nullptr;      // the template's font, owned by the dialog; null: the system font
    SIZE baseUnits{};          // pixels per 4 horizontal and per 8 vertical dialog units
    HWND savedFocus = nullptr; // the control to focus when the dialog is next activated
    WORD defaultId = 0;        // DM_SETDEFID's id, 0 for none
    bool ended = false;        // EndDialog was called; the modal loop ends at its next check
    INT_PTR result = 0;        // what EndDialog gave
};

// dialogs.cpp
// The dialog manager's record of a dialog; null for a window that is not one.
std::shared_ptr<DialogState> FindDialogState(HWND dialog);

// A dialog that lives inside another window as one of its controls, as a
// property sheet's pages do: whatever the template's style, the window is a
// hidden WS_CHILD | DS_CONTROL without caption or frame. `size` bounds the
// template (SIZE_MAX when only its own fields say where it ends).
HWND CreateChildDialog(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM param);

// dialog_units.cpp
// The screen's pixels per inch: 96 on a 240-pixel screen, growing with the
// screen's shorter side as every size of the device's shell does.
int ScreenDpi();
// The font a template asks for, at the screen's dpi.
HFONT CreateDialogFont(const DialogTemplateFont& font);
// Base units of a font (null: the system font of dialogs): x the average
// width of A-Z and a-z, y the font's height, in pixels.
SIZE BaseUnitsOf(HFONT font);
// Dialog units to pixels with a dialog's base units.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);

// dialog_navigation.cpp
// Moves the focus to a control as the dialog manager does on the user's
// behalf: a push button that takes it shows as the default one meanwhile.
void SetDialogFocus(HWND dialog, HWND control);
// The default handling of WM_NEXTDLGCTL, DM_GETDEFID and DM_SETDEFID.
LRESULT NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);
LRESULT GetDefaultId(HWND dialog);
LRESULT SetDefaultId(HWND dialog, WORD id);
// What a control answers to WM_GETDLGCODE for no particular message.
UINT DialogCode(HWND control);

// modal_loop.cpp is declared in modal_loop.h.

}  // namespace ce
