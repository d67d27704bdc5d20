// The Appearance page: the host's five appearance settings as three check
// boxes and two drop-down lists. The controls hold the settings while the
// page lives; it reads them when created and stores all five when destroyed.
#include "Applet.h"
#include "ConfigResourceIds.h"
#include "DialogLayout.h"

#include "RegistryLayout.h"

namespace {

struct AppearanceSettings {
    DWORD tabSize = kAppletDefaultTabSize;
    DWORD tabAlignment = kAppletDefaultTabAlignment;
    DWORD disabled = kAppletDefaultDisabled;
    DWORD autoClose = kAppletDefaultAutoClose;
    DWORD enableScrollAnimation = kAppletDefaultEnableScrollAnimation;
};

// The settings key, created when it is missing; null when it cannot be.
HKEY OpenSettingsKey()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A value that cannot be read keeps its default.
AppearanceSettings ReadSettings()
{
    AppearanceSettings s;
    if (HKEY key = OpenSettingsKey()) {
        RegistryGetDWORD(key, nullptr, kTabSizeValue, &s.tabSize);
        RegistryGetDWORD(key, nullptr, kTabAlignmentValue, &s.tabAlignment);
        RegistryGetDWORD(key, nullptr, kDisabledValue, &s.disabled);
        RegistryGetDWORD(key, nullptr, kAutoCloseValue, &s.autoClose);
        RegistryGetDWORD(key, nullptr, kEnableScrollAnimationValue, &s.enableScrollAnimation);
        RegCloseKey(key);
    }
    return s;
}

void WriteSettings(const AppearanceSettings& s)
{
    HKEY key = OpenSettingsKey();
    if (!key)
        return;
    RegistrySetDWORD(key, nullptr, kTabSizeValue, s.tabSize);
    RegistrySetDWORD(key, nullptr, kTabAlignmentValue, s.tabAlignment);
    RegistrySetDWORD(key, nullptr, kDisabledValue, s.disabled);
    RegistrySetDWORD(key, nullptr, kAutoCloseValue, s.autoClose);
    RegistrySetDWORD(key, nullptr, kEnableScrollAnimationValue, s.enableScrollAnimation);
    RegCloseKey(key);
}

void FillList(HWND page, int id, std::initializer_list<const WCHAR*> entries, DWORD selected)
{
    for (const WCHAR* entry : entries)
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendDlgItemMessageW(page, id, CB_SETCURSEL, selected, 0);
}

void ShowSettings(HWND page, const AppearanceSettings& s)
{
    CheckDlgButton(page, IDC_DISABLE, s.disabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_AUTO_HIDE, s.autoClose ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_ENABLE_ANIMATIONS, s.enableScrollAnimation ? BST_CHECKED : BST_UNCHECKED);
    FillList(page, IDC_TAB_ALIGNMENT, {u"Left", u"Right"}, s.tabAlignment);
    FillList(page, IDC_TAB_SIZE, {u"Small", u"Medium", u"Large"}, s.tabSize);
}

// What the controls show; a list without a selection stores CB_ERR, -1.
AppearanceSettings SettingsShown(HWND page)
{
    auto checked = [page](int id) { return SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1u : 0u; };
    AppearanceSettings s;
    s.disabled = checked(IDC_DISABLE);
    s.autoClose = checked(IDC_AUTO_HIDE);
    s.enableScrollAnimation = checked(IDC_ENABLE_ANIMATIONS);
    s.tabAlignment = static_cast<DWORD>(SendDlgItemMessageW(page, IDC_TAB_ALIGNMENT, CB_GETCURSEL, 0, 0));
    s.tabSize = static_cast<DWORD>(SendDlgItemMessageW(page, IDC_TAB_SIZE, CB_GETCURSEL, 0, 0));
    return s;
}

// The labels stay at the left ("Tab Size" is not registered and never
// moves); the lists and upper boxes stretch; "Disable Vantoro" keeps to
// the bottom.
void RegisterControls(DialogLayout& layout, HWND page)
{
    using L = DialogLayout;
    layout.Clear();
    layout.Attach(page);
    layout.AddControl(GetDlgItem(page, IDC_AUTO_HIDE), L::AnchorTop | L::AnchorLeft | L::AnchorRight);
    layout.AddControl(GetDlgItem(page, IDC_ENABLE_ANIMATIONS), L::AnchorTop | L::AnchorLeft | L::AnchorRight);
    layout.AddControl(GetDlgItem(page, IDC_TAB_ALIGNMENT_LABEL), L::AnchorTop | L::AnchorLeft);
    layout.AddControl(GetDlgItem(page, IDC_TAB_ALIGNMENT), L::AnchorTop | L::AnchorLeft | L::AnchorRight);
    layout.AddControl(GetDlgItem(page, IDC_TAB_SIZE), L::AnchorTop | L::AnchorLeft | L::AnchorRight);
    layout.AddControl(GetDlgItem(page, IDC_DISABLE), L::AnchorLeft | L::AnchorRight | L::AnchorBottom);
}

void InitPage(DialogLayout& layout, HWND page)
{
    RegisterControls(layout, page);
    // An empty bar: the page shows no soft keys.
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = page;
    bar.hInstRes = g_appletInstance;
    SHCreateMenuBar(&bar);
    ShowSettings(page, ReadSettings());
}

}  // namespace

INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    static DialogLayout layout;
    switch (message) {
    case WM_INITDIALOG:
        InitPage(layout, page);
        return TRUE;
    case WM_DESTROY:
        WriteSettings(SettingsShown(page));
        return FALSE;
    case WM_SIZE:
        layout.Relayout(TRUE);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(page, 1);
        return FALSE;
    default:
        return FALSE;
    }
}
