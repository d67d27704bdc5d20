// Keeps a dialog's controls in place when its client area changes size (the
// device turns, the dialog is full screen): each registered control carries
// flags that say which of its edges follow which edge of the dialog.
#pragma once

#include <ce/types.h>

#include <vector>

class DialogLayout {
public:
    enum Flags : DWORD {
        AnchorTop = 0x1,      // the top edge keeps its distance to the dialog's top
        AnchorLeft = 0x2,
        AnchorRight = 0x4,
        AnchorBottom = 0x8,
        SnapTop = 0x100,      // the top edge is set to the dialog's top
        SnapLeft = 0x200,
        SnapRight = 0x400,
        SnapBottom = 0x800,
    };

    // Drops every registered control; a dialog does this as it initialises,
    // so the controls of an earlier instance of it are forgotten.
    void Clear();
    // Takes the dialog and its client rectangle as the one the controls are
    // placed against; a window that is not valid is not taken.
    void Attach(HWND dialog);
    // Registers a control with its current rectangle; false (and nothing
    // registered) when its rectangle cannot be read.
    bool AddControl(HWND control, DWORD flags);
    // Moves the controls, in registration order, by the change of the
    // dialog's client rectangle since the last layout; false, with nothing
    // moved, when that rectangle cannot be read.
    bool Relayout(BOOL repaint);

private:
    struct Entry {
        HWND control;
        DWORD flags;
        RECT rect;  // in the dialog's client coordinates, as last placed
    };
    RECT Follow(const Entry& entry, const RECT& now) const;

    HWND dialog_ = nullptr;
    RECT last_{};  // the client rectangle the controls were last placed against
    std::vector<Entry> entries_;
};
