// The "Add Plugin" dialog: the plugins that discovery found, by name, for
// the Items page to add one of them. It does not look at the items already
// configured, so a plugin can be added more than once.
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "DialogLayout.h"

AvailablePlugin* g_chosenPlugin = nullptr;

void InitFullScreenDialog(HWND dialog)
{
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = kFullScreenDialogFlags;
    SHInitDialog(&info);
}

namespace {

void CreateSaveCancelBar(HWND dialog)
{
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.nToolBarId = IDR_ADD_PLUGIN_BAR;
    bar.hInstRes = g_appletInstance;
    SHCreateMenuBar(&bar);
}

// Entries one and a half times as high as the list box's own, for a finger.
void EnlargeEntries(HWND list)
{
    const auto height = static_cast<double>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(list, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(height * 1.5));
}

// The list box sorts: each name lands in alphabetical place, and its item
// data is set at the index the add answered.
void ListAvailablePlugins(HWND list)
{
    for (AvailablePlugin* plugin : g_discovered.available) {
        const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(plugin->name));
        if (index >= 0)
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(plugin));
    }
}

void InitDialog(DialogLayout& layout, HWND dialog)
{
    using L = DialogLayout;
    layout.Clear();
    layout.Attach(dialog);
    HWND list = GetDlgItem(dialog, IDC_PLUGIN_LIST);
    layout.AddControl(list, L::AnchorTop | L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
    g_chosenPlugin = nullptr;
    InitFullScreenDialog(dialog);
    CreateSaveCancelBar(dialog);
    EnlargeEntries(list);
    ListAvailablePlugins(list);
}

// "Save" and the shell's ok: the selected entry, if any, is the choice.
void Confirm(HWND dialog)
{
    const LRESULT selected = SendDlgItemMessageW(dialog, IDC_PLUGIN_LIST, LB_GETCURSEL, 0, 0);
    if (selected < 0) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    g_chosenPlugin = reinterpret_cast<AvailablePlugin*>(
        SendDlgItemMessageW(dialog, IDC_PLUGIN_LIST, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    EndDialog(dialog, IDOK);
}

}  // namespace

INT_PTR CALLBACK AddPluginDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static DialogLayout layout;
    switch (message) {
    case WM_INITDIALOG:
        InitDialog(layout, dialog);
        return FALSE;
    case WM_COMMAND:
        // A double click on an entry chooses nothing: only the keys do.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDM_SAVE)
            Confirm(dialog);
        else if (LOWORD(wParam) == IDM_CANCEL)
            EndDialog(dialog, IDCANCEL);
        return FALSE;
    case WM_SIZE:
        layout.Relayout(TRUE);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR ShowAddPluginDialog(HWND owner)
{
    HRSRC found = FindResourceW(g_appletInstance, MAKEINTRESOURCEW(IDD_ADD_PLUGIN), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(g_appletInstance, found) : nullptr;
    if (!loaded)
        return IDCANCEL;
    const auto* dialogTemplate = static_cast<LPCDLGTEMPLATE>(LockResource(loaded));
    return DialogBoxIndirectParamW(g_appletInstance, dialogTemplate, owner, AddPluginDialogProc, 0);
}
