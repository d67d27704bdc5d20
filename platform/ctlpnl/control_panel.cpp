// The Settings program: the list of applets and the start of one.
#include "control_panel.h"

#include "ctlpnl_ids.h"

#include <algorithm>

namespace ctlpnl {

namespace {

constexpr const WCHAR* kAppletFolder = u"\\windows\\";

bool LessIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return ce::FoldCase(x) < ce::FoldCase(y); });
}

// Digits only: a page or an index is never negative.
std::optional<int> Number(std::u16string_view text)
{
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char16_t c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    int value = 0;
    for (char16_t c : text)
        value = value * 10 + (c - u'0');
    return value;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'"'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'"'))
        text.remove_suffix(1);
    return text;
}

std::u16string LoadText(HINSTANCE instance, UINT id)
{
    const WCHAR* text = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

}  // namespace

std::vector<std::u16string> FindAppletModules()
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    const std::u16string pattern = std::u16string(kAppletFolder) + u"*.cpl";
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (auto& name : names)
        name.insert(0, kAppletFolder);
    return names;
}

std::optional<AppletChoice> ParseAppletArgument(std::u16string_view text)
{
    text = Trimmed(text);
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(u',', start);
        parts.push_back(Trimmed(text.substr(start, comma == std::u16string_view::npos ? comma : comma - start)));
        if (comma == std::u16string_view::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() > 3 || parts[0].empty())
        return std::nullopt;
    AppletChoice choice;
    choice.path = parts[0].find(u'\\') == std::u16string_view::npos ? std::u16string(kAppletFolder) : u"";
    choice.path += parts[0];
    const auto index = parts.size() > 1 ? Number(parts[1]) : std::optional<int>(0);
    const auto page = parts.size() > 2 ? Number(parts[2]) : std::optional<int>(0);
    if (!index || !page)
        return std::nullopt;
    choice.index = *index;
    choice.page = *page;
    return choice;
}

int RunAppletAtOnce(const AppletChoice& choice)
{
    AppletModule module(choice.path, nullptr);
    return module.Open(choice.index, choice.page) == 0 ? 0 : 1;
}

ControlPanel::ControlPanel(HINSTANCE instance) : instance_(instance) {}

// The modules hear CPL_STOP and CPL_EXIT once the window has gone, in the
// order they were loaded.
ControlPanel::~ControlPanel()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    for (auto& module : modules_)
        module.reset();
}

HWND ControlPanel::Create(bool ownsThread)
{
    ownsThread_ = ownsThread;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_SETTINGS));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // fails harmlessly when a second panel of the process registers again
    const std::u16string title = LoadText(instance_, IDS_TITLE);
    window_ = CreateWindowExW(0, kClassName, title.c_str(), WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr, instance_,
                              this);
    if (!window_)
        return nullptr;
    PlaceOnDesktop();
    CreateList();
    if (!list_) {
        DestroyWindow(window_);
        return window_ = nullptr;
    }
    LoadModules();
    SHDoneButton(window_, SHDB_SHOW);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(list_);
    return window_;
}

void ControlPanel::PlaceOnDesktop()
{
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    const RECT& desk = sip.rcVisibleDesktop;
    MoveWindow(window_, desk.left, desk.top, desk.right - desk.left, desk.bottom - desk.top, TRUE);
}

// Icons in the view, tapped once to open, as the pocket platform's
// Settings shows its applets.
void ControlPanel::CreateList()
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT client{};
    GetClientRect(window_, &client);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS,
                            0, 0, client.right, client.bottom, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance_, nullptr);
    if (!list_)
        return;
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_ONECLICKACTIVATE, LVS_EX_ONECLICKACTIVATE);
    const int side = GetSystemMetrics(SM_CXICON);
    images_ = ImageList_Create(side, side, ILC_COLOR16 | ILC_MASK, 8, 8);
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
    defaultImage_ = ImageList_AddIcon(images_, LoadIconW(instance_, MAKEINTRESOURCEW(IDI_SETTINGS)));
    unusableImage_ = ImageList_AddIcon(images_, LoadIconW(instance_, MAKEINTRESOURCEW(IDI_UNUSABLE)));
}

int ControlPanel::AddIcon(HICON icon)
{
    const int image = icon ? ImageList_AddIcon(images_, icon) : -1;
    return image >= 0 ? image : defaultImage_;
}

// Each module's applets in their order; a module that cannot be used has
// one row of its own, named by its file.
void ControlPanel::LoadModules()
{
    const std::u16string unusable = LoadText(instance_, IDS_UNUSABLE);
    for (const std::u16string& path : FindAppletModules()) {
        modules_.push_back(std::make_unique<AppletModule>(path, window_));
        AppletModule& module = *modules_.back();
        if (!module.Usable()) {
            WCHAR text[MAX_PATH + 32] = {};
            swprintf_s(text, unusable.c_str(), module.FileName().c_str());
            entries_.push_back(Entry{&module, -1});
            AddRow(text, unusableImage_, entries_.size() - 1);
            continue;
        }
        for (size_t i = 0; i < module.Applets().size(); ++i) {
            const Applet& applet = module.Applets()[i];
            entries_.push_back(Entry{&module, static_cast<int>(i)});
            AddRow(applet.name.empty() ? module.FileName() : applet.name, AddIcon(applet.icon), entries_.size() - 1);
        }
    }
}

void ControlPanel::AddRow(const std::u16string& text, int image, size_t entry)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(entry);
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.iImage = image;
    item.lParam = static_cast<LPARAM>(entry);
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

bool ControlPanel::OpenRow(int row)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return false;
    const Entry& entry = entries_.at(static_cast<size_t>(item.lParam));
    if (entry.applet < 0)
        return false;
    const bool ran = entry.module->Open(entry.applet, 0) == 0;
    // The applet's windows have gone; the list is in front again.
    if (IsWindow(window_)) {
        SetForegroundWindow(window_);
        SetFocus(list_);
    }
    return ran;
}

LRESULT CALLBACK ControlPanel::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* panel = static_cast<ControlPanel*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(panel));
        panel->window_ = window;
        return 0;
    }
    auto* panel = reinterpret_cast<ControlPanel*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (!panel)
        return DefWindowProcW(window, message, wParam, lParam);
    return panel->Handle(message, wParam, lParam);
}

LRESULT ControlPanel::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
        if (list_)
            MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_RESET)
            PlaceOnDesktop();  // the screen turned
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(window_, GWL_USERDATA, 0);
        window_ = list_ = nullptr;
        if (ownsThread_)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// A tap (the view activates on one) or Enter opens the row; Escape closes
// the list as its ok does.
LRESULT ControlPanel::OnNotify(const NMHDR& header)
{
    if (header.hwndFrom != list_)
        return 0;
    if (header.code == LVN_ITEMACTIVATE)
        OpenRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
    else if (header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE)
        PostMessageW(window_, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

int ControlPanelMain(HINSTANCE instance, std::u16string_view commandLine)
{
    if (!Trimmed(commandLine).empty()) {
        const auto choice = ParseAppletArgument(commandLine);
        return choice ? RunAppletAtOnce(*choice) : 1;
    }
    ControlPanel panel(instance);
    if (!panel.Create(true))
        return 1;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace ctlpnl
