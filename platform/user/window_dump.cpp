// This process's part of the device's window dump: each top-level window is
// described, with its children, on the thread that owns it, and controls give
// their state through their own read-only messages, as a test script on the
// platform would ask them. A thread that does not take the request in time is
// described from the window table instead.
#include "user/window_dump.h"

#include "user/device_connection.h"
#include "user/user_internal.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace ce {

namespace {

using Json = nlohmann::ordered_json;

Json RectJson(const RECT& r)
{
    return Json::array({r.left, r.top, r.right, r.bottom});
}

std::string Utf8(const std::u16string& text)
{
    return ToUtf8(text);
}

// ---- Control state, by class ------------------------------------------------

// An entry's text, through the control's pair of length and text messages.
Json TextEntry(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = SendMessageW(control, lengthMessage, index, 0);
    std::u16string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, u'\0');
    const LRESULT copied = SendMessageW(control, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return Utf8(text);
}

// An owner-drawn list that keeps no strings: the item data is the entry.
Json ListBoxEntry(HWND control, DWORD style, int index)
{
    if ((style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS))
        return cedev::WindowHandleText(static_cast<uint64_t>(SendMessageW(control, LB_GETITEMDATA, index, 0)));
    return TextEntry(control, LB_GETTEXTLEN, LB_GETTEXT, index);
}

Json ComboBoxEntry(HWND control, DWORD style, int index)
{
    if ((style & CBS_OWNERDRAWFIXED) && !(style & CBS_HASSTRINGS))
        return cedev::WindowHandleText(static_cast<uint64_t>(SendMessageW(control, CB_GETITEMDATA, index, 0)));
    return TextEntry(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

Json TabEntry(HWND control, DWORD, int index)
{
    WCHAR text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(control, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return Utf8(item.pszText ? item.pszText : u"");
}

// A list view row's text (its first column), however long.
Json ListViewEntry(HWND control, DWORD, int index)
{
    std::u16string text(256, u'\0');
    for (;;) {
        LVITEMW item{};
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const LRESULT copied = SendMessageW(control, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
        if (copied < static_cast<LRESULT>(text.size()) - 1 || text.size() >= 0x10000) {
            text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, static_cast<LRESULT>(text.size()))));
            return Utf8(text);
        }
        text.assign(text.size() * 2, u'\0');
    }
}

// The messages through which a control's entries are read: list boxes, the
// drop-down list of a combo box, combo boxes, tab controls and list views.
struct EntryMessages {
    UINT count, currentSelection;
    UINT selected;        // the selection state of one entry (multiple selection), or 0
    LPARAM selectedMask;  // the selected message's lParam
    UINT itemRect;        // an entry's client rectangle, or 0 when the entries are not shown here
    DWORD multipleSelection;  // styles
    Json (*entry)(HWND control, DWORD style, int index);
};

constexpr EntryMessages kListBoxEntries{LB_GETCOUNT, LB_GETCURSEL, LB_GETSEL, 0, LB_GETITEMRECT,
                                        LBS_MULTIPLESEL | LBS_EXTENDEDSEL, ListBoxEntry};
constexpr EntryMessages kComboBoxEntries{CB_GETCOUNT, CB_GETCURSEL, 0, 0, 0, 0, ComboBoxEntry};
constexpr EntryMessages kTabEntries{TCM_GETITEMCOUNT, TCM_GETCURSEL, 0, 0, TCM_GETITEMRECT, 0, TabEntry};
// A list view is asked row by row, whatever its style: it has no current
// selection of its own. LVM_GETITEMRECT's zeroed rectangle asks for
// LVIR_BOUNDS, the whole row.
constexpr EntryMessages kListViewEntries{LVM_GETITEMCOUNT, 0, LVM_GETITEMSTATE, LVIS_SELECTED, LVM_GETITEMRECT,
                                         ~DWORD{0}, ListViewEntry};

Json Selection(HWND control, DWORD style, const EntryMessages& list, int count)
{
    Json selection = Json::array();
    if (list.selected && (style & list.multipleSelection)) {
        for (int i = 0; i < count; ++i)
            if (SendMessageW(control, list.selected, i, list.selectedMask) > 0)
                selection.push_back(i);
        return selection;
    }
    const LRESULT current = SendMessageW(control, list.currentSelection, 0, 0);
    if (current >= 0 && current < count)
        selection.push_back(current);
    return selection;
}

// Each entry's rectangle on the screen, cut to the control's client area so
// that its centre is a point a tap reaches; null for an entry out of view.
Json ItemRects(HWND control, const EntryMessages& list, int count)
{
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    Json rects = Json::array();
    for (int i = 0; i < count; ++i) {
        RECT item{}, shown{};
        // Both messages answer 1 (TRUE) for an entry they know.
        if (SendMessageW(control, list.itemRect, i, reinterpret_cast<LPARAM>(&item)) <= 0 ||
            !IntersectRect(&shown, &item, &client)) {
            rects.push_back(nullptr);
            continue;
        }
        OffsetRect(&shown, origin.x, origin.y);
        rects.push_back(RectJson(shown));
    }
    return rects;
}

void DescribeEntries(HWND control, DWORD style, const EntryMessages& list, Json& out)
{
    const int count = static_cast<int>(std::max<LRESULT>(0, SendMessageW(control, list.count, 0, 0)));
    Json items = Json::array();
    for (int i = 0; i < count; ++i)
        items.push_back(list.entry(control, style, i));
    out["items"] = std::move(items);
    out["selection"] = Selection(control, style, list, count);
    if (list.itemRect)
        out["itemRects"] = ItemRects(control, list, count);
}

void DescribeListBox(HWND control, DWORD style, Json& out)
{
    DescribeEntries(control, style, kListBoxEntries, out);
}

void DescribeComboBox(HWND control, DWORD style, Json& out)
{
    DescribeEntries(control, style, kComboBoxEntries, out);
}

void DescribeTabControl(HWND control, DWORD style, Json& out)
{
    DescribeEntries(control, style, kTabEntries, out);
}

void DescribeListView(HWND control, DWORD style, Json& out)
{
    DescribeEntries(control, style, kListViewEntries, out);
}

// Only the kinds of button that hold a check state answer BM_GETCHECK with one.
void DescribeButton(HWND control, DWORD style, Json& out)
{
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        out["checked"] = SendMessageW(control, BM_GETCHECK, 0, 0);
        break;
    default:
        break;
    }
}

struct ControlKind {
    const char16_t* className;
    void (*describe)(HWND control, DWORD style, Json& out);
};

// Compared without case, as class names are.
constexpr ControlKind kControlKinds[] = {
    {WC_BUTTON, DescribeButton},
    {WC_LISTBOX, DescribeListBox},
    {u"ComboLBox", DescribeListBox},  // a combo box's drop-down list
    {WC_COMBOBOX, DescribeComboBox},
    {WC_TABCONTROLW, DescribeTabControl},
    {WC_LISTVIEWW, DescribeListView},
};

void DescribeControl(HWND window, const std::u16string& className, Json& out)
{
    for (const ControlKind& kind : kControlKinds)
        if (_wcsicmp(kind.className, className.c_str()) == 0)
            return kind.describe(window, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), out);
}

// ---- Windows ------------------------------------------------------------------

// The window with the device's keyboard focus, if this process has it.
HWND FocusedWindow()
{
    std::lock_guard guard(KernelLock());
    const WindowTable& table = WindowTable::Instance();
    return table.active && table.IsWithinLocked(table.focus, table.active) ? table.focus : nullptr;
}

std::u16string ClassName(HWND window)
{
    WCHAR name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::u16string WindowText(HWND window)
{
    std::u16string text(static_cast<size_t>(std::max(0, GetWindowTextLengthW(window))) + 1, u'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(window, text.data(), static_cast<int>(text.size())))));
    return text;
}

Json Common(HWND window, const std::u16string& className, const std::u16string& text, HWND focus)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const bool child = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    Json out;
    out["pid"] = GetCurrentProcessId();
    out["hwnd"] = cedev::WindowHandleText(FromHwnd(window));
    out["class"] = Utf8(className);
    out["id"] = child ? GetDlgCtrlID(window) : 0;
    out["text"] = Utf8(text);
    out["rect"] = RectJson(rect);
    out["visible"] = IsWindowVisible(window) != FALSE;
    out["enabled"] = IsWindowEnabled(window) != FALSE;
    out["focused"] = window == focus;
    return out;
}

Json DescribeTree(HWND window, HWND focus);

Json Children(HWND window, HWND focus)
{
    Json children = Json::array();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(DescribeTree(child, focus));
    return children;
}

// A window of another thread below this one is described from the table: its
// procedure runs on its own thread, which is not asked from here.
Json FromTable(HWND window, HWND focus)
{
    std::u16string className, text;
    if (auto found = WindowTable::Instance().Find(window)) {
        std::lock_guard guard(KernelLock());
        className = found->windowClass ? found->windowClass->name : std::u16string();
        text = found->text;
    }
    Json out = Common(window, className, text, focus);
    out["children"] = Children(window, focus);
    return out;
}

Json DescribeTree(HWND window, HWND focus)
{
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return FromTable(window, focus);
    const std::u16string className = ClassName(window);
    Json out = Common(window, className, WindowText(window), focus);
    out["children"] = Children(window, focus);
    DescribeControl(window, className, out);
    return out;
}

// What the owner threads gave back, filled as they answer.
struct Gathering {
    std::mutex lock;
    std::condition_variable answered;
    std::vector<std::optional<Json>> parts;
    size_t missing = 0;

    void Give(size_t index, Json part)
    {
        std::lock_guard guard(lock);
        if (parts[index])
            return;
        parts[index] = std::move(part);
        --missing;
        answered.notify_all();
    }
};

bool WriteAll(int fd, const std::string& text)
{
    if (ftruncate(fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string DescribeWindows(HWND window)
{
    return DescribeTree(window, FocusedWindow()).dump();
}

std::string CollectWindowDump(DWORD threadTimeoutMs)
{
    std::vector<std::shared_ptr<Window>> topLevel;
    {
        std::lock_guard guard(KernelLock());
        topLevel = WindowTable::Instance().ChildrenLocked(nullptr);
    }
    const HWND focus = FocusedWindow();
    auto gathering = std::make_shared<Gathering>();
    gathering->parts.resize(topLevel.size());
    gathering->missing = topLevel.size();
    for (size_t i = 0; i < topLevel.size(); ++i) {
        const HWND handle = topLevel[i]->handle;
        const bool taken = RunOnWindowThread(topLevel[i], [gathering, i, handle, focus] {
            gathering->Give(i, DescribeTree(handle, focus));
            return LRESULT{0};
        });
        // A thread that has ended takes nothing; its windows are going.
        if (!taken)
            gathering->Give(i, FromTable(handle, focus));
    }
    std::vector<std::optional<Json>> parts;
    {
        std::unique_lock lock(gathering->lock);
        gathering->answered.wait_for(lock, std::chrono::milliseconds(threadTimeoutMs),
                                     [&] { return gathering->missing == 0; });
        parts = gathering->parts;
    }
    Json windows = Json::array();
    for (size_t i = 0; i < topLevel.size(); ++i) {
        if (parts[i]) {
            windows.push_back(std::move(*parts[i]));
            continue;
        }
        Json known = FromTable(topLevel[i]->handle, focus);
        known["responding"] = false;
        windows.push_back(std::move(known));
    }
    return windows.dump();
}

// Where device events are handled, which must go on reading: the owner
// threads may be waiting for replies that only that thread can hand them.
void OnWindowDumpQuery(const cedev::WindowDumpQueryEvent& event, int fd)
{
    auto answer = [queryId = event.queryId, fd] {
        const std::string text = CollectWindowDump(cedev::kWindowDumpThreadTimeoutMs);
        const bool written = WriteAll(fd, text);
        close(fd);
        DeviceConnection::Get().Notify(cedev::WindowDumpReport{queryId, written ? text.size() : 0});
    };
    try {
        std::thread(answer).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the server lists the windows from what it knows.
        close(fd);
    }
}

}  // namespace ce

using namespace ce;

CE_API char* CeDumpWindows(size_t* size)
{
    std::vector<int> fds;
    auto reply = DeviceConnection::Get().Call<cedev::DumpWindowsReply>(cedev::DumpWindows{}, &fds);
    std::string text;
    if (!reply.error && !fds.empty() && reply.bytes <= cedev::kMaxWindowDumpBytes) {
        text.resize(reply.bytes);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = pread(fds.front(), text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n <= 0 && errno != EINTR)
                break;
            done += static_cast<size_t>(std::max<ssize_t>(n, 0));
        }
        text.resize(done);
    }
    for (int fd : fds)
        close(fd);
    if (reply.error || text.empty()) {
        SetLastError(reply.error ? reply.error : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    if (size)
        *size = text.size();
    return copy;
}

CE_API void CeFreeWindowDump(char* text)
{
    std::free(text);
}
