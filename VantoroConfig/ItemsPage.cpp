// The Items page: the configured plugin pages in their order. So far it
// keeps its controls in place as the device turns; the list and its editing
// follow.
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "DialogLayout.h"

namespace {

void RegisterControls(DialogLayout& layout, HWND page)
{
    using L = DialogLayout;
    layout.Clear();
    layout.Attach(page);
    layout.AddControl(GetDlgItem(page, IDC_ITEM_LIST), L::AnchorTop | L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
    layout.AddControl(GetDlgItem(page, IDC_COLOR_LIST), L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
    layout.AddControl(GetDlgItem(page, IDC_ADD), L::AnchorRight | L::AnchorBottom);
    for (int id : {IDC_REMOVE, IDC_MOVE_DOWN, IDC_MOVE_UP, IDC_OPTIONS})
        layout.AddControl(GetDlgItem(page, id), L::AnchorTop | L::AnchorRight);
}

}  // namespace

INT_PTR CALLBACK ItemsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    static DialogLayout layout;
    switch (message) {
    case WM_INITDIALOG:
        RegisterControls(layout, page);
        return TRUE;
    case WM_SIZE:
        layout.Relayout(TRUE);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(page, 0);
        return FALSE;
    default:
        return FALSE;
    }
}
